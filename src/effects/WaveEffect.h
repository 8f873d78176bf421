#pragma once

#include <array>
#include <memory>

#include "core/Vector2.h"
#include "effects/Wave.h"
#include "platform/Component.h"
#include "platform/PropertyBlock.h"
#include "platform/RenderTexture.h"

namespace twintilt {

class Camera;
class Material;

// Full-screen shockwave post effect on the main camera. While active the camera renders into an
// off-screen texture (owned here, created once, screen-sized) that is drawn to the screen through
// `waveMaterial` after the camera has rendered; up to `maxWaves` rings displace the image.
// Requests while inactive, or with every slot busy, are dropped.
class WaveEffect : public Component {
public:
    static constexpr int maxWaves = 8;

    Material* waveMaterial = nullptr;  // scene-set
    float amplitude = 0.05f;           // -10..10, displacement strength, sent once on the first frame
    std::array<Wave, maxWaves> waves;

    // A ring of final radius _size (world units) at _position (world), living _time seconds.
    void SetWave(float _time, float _size, Vector2 _position);
    void Activate();
    void Deactivate();
    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] const RenderTexture* ScreenRT() const { return screenRT.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPostRender(Camera& camera) override;

private:
    [[nodiscard]] float SetScreenWaveSize(float _size) const;
    void SetScreenRT();
    void SetShaderData();
    void GetAllPositions();
    void GetAllRadius();
    void GetAllSizes();
    void GetAllActives();

    int amplitudeID = 0;
    int waveRadiusID = 0;
    int waveSizesID = 0;
    int waveActivesID = 0;
    int wavePositionsID = 0;
    std::unique_ptr<RenderTexture> screenRT;
    Camera* cam = nullptr;
    bool isActive = false;

    // Shader arrays, refilled in place every frame.
    std::array<PropertyBlock::Vector4, maxWaves> positions{};
    std::array<float, maxWaves> radii{};
    std::array<float, maxWaves> sizes{};
    std::array<float, maxWaves> actives{};
};

}  // namespace twintilt
