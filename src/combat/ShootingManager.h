#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Sprite;
class TextMesh;

// Reads the touch screen while active: the first touch that began this frame below the top fifth
// of the screen fires the left shooter (OnShotLeft) left of the dead band, the right one
// (OnShotRight) right of it, nothing inside it. Held fingers never repeat.
class ShootingManager : public Component {
public:
    float touchDistance = 0.0f;        // world units; set by the player manager
    float touchDistanceXExtra = 1.0f;  // world units added to the half band
    TextMesh* debugText = nullptr;
    Sprite* debugSprite = nullptr;

    // Both raised with a null record.
    Event<ShootEventArgs> OnShotLeft;
    Event<ShootEventArgs> OnShotRight;

    // Half width of the dead band = touchDistance / 2 + touchDistanceXExtra.
    void Setup() { touchDistanceOffset = touchDistance * 0.5f + touchDistanceXExtra; }
    void Activate() { isActive = true; }
    void DeActivate() { isActive = false; }
    [[nodiscard]] bool IsActive() const { return isActive; }
    // Whether a shot on that side begins this frame.
    [[nodiscard]] bool DetectShot(bool _left) const;

    void Update() override;

private:
    static constexpr float kScreenHeightUnits = 14.0f;  // world units the screen height stands for
    static constexpr float kShootableHeight = 0.8f;     // share of the height, from the bottom

    bool isActive = false;
    float touchDistanceOffset = 0.0f;  // world units
};

}  // namespace twintilt
