#pragma once

#include <string>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class PoolOfSprites;

// Draws a random splat from its pool on the interface layer over the screen spot of a death,
// tinted, then fades it out and returns it to the pool. An exhausted pool logs a warning.
class BloodSplatter : public Component {
public:
    Camera* mainCamera = nullptr;             // scene-set: the game camera
    Camera* uiCamera = nullptr;               // scene-set: splats are placed in its world
    PoolOfSprites* bloodPool = nullptr;       // scene-set
    float showTime = 0.5f;                    // seconds of fade-out
    float positionRandomOffsetRadius = 2.0f;  // interface world units, per axis

    // One splat for a death at world `position`.
    void ShowBloodSplat(Vector3 position, Color color);
    // Hides every splat of the pool at once.
    void Deactivate();

    void Awake() override;
    void Start() override;

private:
    std::string fadeTag;
};

}  // namespace twintilt
