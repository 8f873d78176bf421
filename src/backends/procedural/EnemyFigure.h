#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// The enemies, one look per kind: grunt, brute, teleport, camouflage and spin. "idle" bobs,
// "shot" recoils with a muzzle flash, "hit" flashes white, "walk" steps; the spinner turns all the
// time. Drawn in a 2.4 x 2.8 box scaled to `half`'s height, facing -x.
class EnemyFigure {
public:
    enum class Kind { Grunt, Brute, Teleport, Camouflage, Spin };

    static void Draw(Canvas& canvas, Kind kind, std::string_view clip, float phase, Vector2 half);
};

}  // namespace twintilt
