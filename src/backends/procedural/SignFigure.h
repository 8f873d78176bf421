#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// A tutorial sign: a panel with a small animated picture and a caption, by clip: "gyroUp" and
// "gyroDown" (roll the device), "tiltRight" and "tiltLeft" (tap that side to shoot),
// "shotBullet" (shoot bullets down), "block" (block with the shooters), "welldone". Other clips
// show the clip's name as the caption.
class SignFigure {
public:
    static void Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half);
    // The caption of a clip, empty for clips the sign does not know.
    [[nodiscard]] static std::string_view CaptionFor(std::string_view clip);
};

}  // namespace twintilt
