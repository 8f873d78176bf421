#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"

namespace twintilt {

// Painters of the arena's sprites: projectiles and their glows, warning signals, pickups and
// their icons, weapon icons and the gauge. Each fills a frame of half size `half` (drawing
// units) centred on the canvas; `name` is the frame name in lower case. Glow sprites and
// projectile glows are white so the game's tint gives them their colour.
class CombatArt {
public:
    static void Projectile(Canvas& canvas, std::string_view name, Vector2 half);
    // White, except glows named after a colourful thing ("teleport_glow").
    static void Glow(Canvas& canvas, std::string_view name, Vector2 half);
    // The pointer of a warning signal aims along +x; the pulsing mark is four corner brackets
    // opening outwards, a lock-on sign nothing in flight resembles. Both are white (tinted by
    // content) unless the name says "health" or "weapon".
    static void WarningPointer(Canvas& canvas, std::string_view name, Vector2 half);
    static void WarningMark(Canvas& canvas, std::string_view name, Vector2 half);
    // The red marker over an aggressive enemy.
    static void AggressiveMark(Canvas& canvas, Vector2 half);
    static void Pickup(Canvas& canvas, std::string_view name, Vector2 half);
    // A weapon or health symbol, as pickups and the weapon display show it.
    static void Icon(Canvas& canvas, std::string_view name, Vector2 half);
    static void Gauge(Canvas& canvas, Vector2 half);
};

}  // namespace twintilt
