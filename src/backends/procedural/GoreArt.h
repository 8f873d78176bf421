#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/Sketch.h"

namespace twintilt {

// Painters of the leftovers and decorations: blood splats (white, tinted by the game), gibs in
// their character's colour, crushed cans, floating shapes, and the fallback for names nothing
// else knows. Shapes vary with the name's hash, so each name always looks the same.
class GoreArt {
public:
    static void BloodSplat(Canvas& canvas, std::string_view name, Vector2 half);
    // `owner` names the character the piece comes from (its collection) and gives the colour.
    static void Gib(Canvas& canvas, std::string_view name, std::string_view owner, Vector2 half);
    static void Can(Canvas& canvas, bool crushed, Vector2 half);
    // The arena: a dark disc with rings and spokes (as shapes: drawn as a texture it would be
    // read at every pixel of the game's screen), and the bright arena circle (white, tinted).
    [[nodiscard]] static Sketch ArenaFloor(Vector2 half);
    static void ArenaRing(Canvas& canvas, Vector2 half);
    // The main menu's floor: a neon horizon grid.
    static void MenuFloor(Canvas& canvas, Vector2 half);
    static void Floater(Canvas& canvas, std::string_view name, Vector2 half);
    static void Fallback(Canvas& canvas, std::string_view name, Vector2 half);
};

}  // namespace twintilt
