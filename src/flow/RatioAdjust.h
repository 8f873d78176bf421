#pragma once

#include "core/Box.h"
#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class Sprite;

// Fits the fixed design to the screen once: on screens narrower than the widest supported ratio
// it places two blocks over the extra height, and it computes the class-wide safe UI viewport
// (world units, centred on the origin) that the touch widgets take their areas from. The
// viewport depends only on the design resolution, never on the device.
class RatioAdjust : public Component {
public:
    // World units that show half the design height.
    static constexpr float units = 14.0f;
    // Widest screen ratio (width / height) the design allows for.
    static constexpr float maxAspectRatio = 13.0f / 6.0f;

    float epsilon = 0.1f;  // tolerance on the screen ratio
    Sprite* upperBlock = nullptr;
    Sprite* lowerBlock = nullptr;
    float screenRatio = 0.0f;
    float targetRatio = 0.0f;
    // Design pixels.
    float targetHeight = 0.0f;
    float blockHeight = 0.0f;
    float defaultHeight = 0.0f;
    float defaultBlockHeight = 0.0f;
    float heightDiff = 0.0f;

    // The design resolution in pixels.
    static void SetTargetResolution(Vector2 target);
    // Places the blocks for the current screen and computes the safe UI viewport.
    void DoAdjustment();
    // Scales and places one block (the upper one when `up`); a missing block is skipped.
    void DoBlockAdjusment(Sprite* block, bool up) const;

    [[nodiscard]] static const Box3& SafeUIViewport() { return viewport; }
    [[nodiscard]] static float TargetX() { return targetX; }
    [[nodiscard]] static float TargetY() { return targetY; }

private:
    static inline float targetX = 0.0f;
    static inline float targetY = 0.0f;
    static inline Box3 viewport{};
};

}  // namespace twintilt
