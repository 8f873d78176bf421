#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// The player's people: the shooters ("idle" breathing, "shot" recoil with a muzzle flash,
// "block" with the shield up) and the main menu's players ("idle", "drink": raise the can, drink,
// crush it at two thirds of the clip, lower the empty hand). Drawn in a 2 x 2.8 box scaled to
// `half`'s height, facing +x.
class PlayerFigure {
public:
    static void Shooter(Canvas& canvas, Color color, std::string_view clip, float phase, Vector2 half);
    static void MenuPlayer(Canvas& canvas, Color color, std::string_view clip, float phase, Vector2 half);
};

}  // namespace twintilt
