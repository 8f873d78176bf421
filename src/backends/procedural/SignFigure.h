#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// A tutorial sign: a panel with a small animated picture on its left, by clip: "gyroUp" and
// "gyroDown" (roll the device), "tiltRight" and "tiltLeft" (tap that side to shoot),
// "shotBullet" (shoot bullets down), "block" (block with the shooters), "welldone" (its words
// fill the panel). The right part is left for a caption drawn over it, which depends on the
// device. Other clips show the clip's name as the caption.
class SignFigure {
public:
    static void Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half);
    // What a clip's sign teaches, empty for clips the sign does not know.
    [[nodiscard]] static std::string_view CaptionFor(std::string_view clip);
};

}  // namespace twintilt
