#pragma once

#include <string>
#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// An animated touch button: a neon plate with its label, if any ("idle" breathes, "push" presses
// in and lights up, "off" greys out). A label of "PAUSE" draws the pause symbol instead.
class ButtonFigure {
public:
    static void Draw(Canvas& canvas, std::string_view label, std::string_view clip, float phase,
                     Vector2 half);
    // The words a button shows for an object or model name ("startButton" -> "START").
    [[nodiscard]] static std::string LabelFor(std::string_view name);
    // The pause button is round, the others wide.
    [[nodiscard]] static bool IsRound(std::string_view label);
};

}  // namespace twintilt
