#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// An animated touch button's plate; its label is drawn on top by a sprite ("idle" breathes, "push"
// presses in and lights up, "off" greys out).
class ButtonFigure {
public:
    static void Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half);
};

}  // namespace twintilt
