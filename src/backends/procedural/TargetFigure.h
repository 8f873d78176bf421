#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// The player's target: a crystal core whose colour, cracks and orbiting pips show its health
// level, read from the clip ("idle3", "hit2", "heal2"; no number means full health 3). A hit
// flashes and shakes and drops a level halfway through; a heal rings out and rises a level.
// Drawn in a 2.4 x 2.4 box scaled to `half`.
class TargetFigure {
public:
    static constexpr int kFullHealth = 3;

    static void Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half);
    // The level shown at `phase` of `clip`.
    [[nodiscard]] static int LevelShown(std::string_view clip, float phase);
};

}  // namespace twintilt
