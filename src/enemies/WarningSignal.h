#pragma once

#include <string>
#include <string_view>

#include "combat/PooledSprite.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

class Sprite;

// A pulsing two-part marker pointing at a threat or a pickup. The back plate turns towards the
// source; the front sprite (this object's own) pulses. After DeActivate() the signal flattens for
// 0.35 s and stays "in use" until it has, so its pool does not hand it out while it still shows.
class WarningSignal : public PooledSprite {
public:
    twintilt::Sprite* back = nullptr;  // scene-set: the back plate
    std::string showEvent = "showWarningSignal";
    std::string hideEvent = "hideWarningSignal";
    std::string hideBackEvent = "hideBackWarningSignal";
    Vector2 backNormalScale;    // back plate scale at creation
    Vector2 signalNormalScale;  // front sprite scale at creation

    void OnAwake() override;
    // _orientation: Euler angles in degrees, applied to the back plate only.
    void Activate(Vector3 _position, Vector3 _orientation) override;
    void DeActivate() override;

    void ScaleSignal();
    void Hide();
    void FinishDeactivation();

    // Tween tag of this signal: instance number, "-", stem.
    [[nodiscard]] std::string GetEventName(std::string_view eventName) const;

    static constexpr float kAnimationTime = 0.35f;  // seconds, pulse half-cycle and hide

private:
    void KillHide();

    std::string showTag;
    std::string hideTag;
    std::string hideBackTag;
};

}  // namespace twintilt
