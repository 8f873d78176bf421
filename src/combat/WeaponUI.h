#pragma once

#include <string>

#include "core/Color.h"
#include "platform/Component.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class Renderer;
class Sprite;
class SpriteCollection;
class WeaponMagazine;

// A shooter's weapon display: the weapon icon and a gauge drawn by a cut-off material ("_Cutoff",
// "_Color", "_TransitionTex"). Show() pops it in empty (0.2 s), fills the gauge (0.2 s), then
// UpdateGauge() follows the magazine and hides the display once it is empty. IsFilling() is true
// from Show() until the fill has finished.
class WeaponUI : public Component {
public:
    SpriteCollection* spriteCollectionData = nullptr;  // weapon icons
    Sprite* icon = nullptr;
    Renderer* gaugeRenderer = nullptr;
    int gaugeTexture = 0;  // texture handle of the fill pattern

    [[nodiscard]] bool IsFilling() const { return isUpdatingGauge; }

    void Show(const std::string& _icon, Color _color);
    void UpdateGauge(const WeaponMagazine& _magazine);
    void Hide(bool _immediate);
    void FillGauge();

    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] float Cutoff() const { return gaugeAlpha; }
    void SetCutoff(float value) { gaugeAlpha = value; }
    void ApplyCutoff(float value);
    void ClearIcon();
    [[nodiscard]] std::string GetEventName(const std::string& _eventName) const;

    PropertyBlock gaugePropertyBlock;
    float gaugeAlpha = 0.0f;
    int cutoffID = 0;
    int colorID = 0;
    int transitionTexID = 0;
    const std::string gaugeWeaponUIEvent = "gaugeWeaponUIEvent";
    const std::string showWeaponUIEvent = "showWeaponUIEvent";
    const std::string hideWeaponUIEvent = "hideWeaponUIEvent";
    const std::string noneSpriteName = "none";
    std::string gaugeTag;
    std::string showTag;
    std::string hideTag;
    static constexpr float showTime = 0.2f;       // seconds
    static constexpr float hideTime = 0.2f;       // seconds
    static constexpr float hideDelay = 0.15f;     // seconds
    static constexpr float gaugeFillTime = 0.2f;  // seconds
    bool isUpdatingGauge = false;
};

}  // namespace twintilt
