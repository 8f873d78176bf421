#pragma once

#include <optional>
#include <string_view>

#include "backends/procedural/Art.h"
#include "backends/procedural/Sketch.h"
#include "core/Vector2.h"
#include "platform/SpriteArtKind.h"

namespace twintilt {

// The picture of a sprite frame, made from the kind of art its content names, its size and, for
// some kinds, its name: a digit's character ("0".."9", "dot"), a switch's state (a name ending in
// "on"), the words of buttons, labels, titles and backdrops, the look of warnings, signs, glows,
// icons, projectiles, pickups, blood, gibs and floaters, and whether a solid quad is black (a name
// with "black") or white for the game to tint. Gibs take their colour from their collection. The
// fallback is a glowing shape in the name's colour. The same request always gives the same pixels.
class SpriteArt {
public:
    using Kind = SpriteArtKind;

    static constexpr float kPixelsPerUnit = 48.0f;
    static constexpr int kMaxSide = 2048;  // pixels; larger frames are drawn at a lower density

    // `kind` is the frame's art as its content names it; `size` is the frame's size in world
    // units; `collection` names its collection (gibs take their colour from it).
    [[nodiscard]] static Art Draw(std::string_view collection, Kind kind, std::string_view frame,
                                  Vector2 size);
    struct Pixels {
        int width = 0, height = 0;
    };
    // The size of the picture Draw gives, found without drawing it.
    [[nodiscard]] static Pixels PictureSize(Kind kind, Vector2 size);
    // The frames better drawn as shapes than read from a texture, as their shapes: the arena
    // floor, a faint pattern on a disc of one colour under the whole game. Nothing for the others.
    [[nodiscard]] static std::optional<SketchArt> Shapes(Kind kind, Vector2 size);

private:
    // Where a frame's picture lies: half the frame, what the picture covers (the frame and room
    // for glow) and its pixels per unit.
    struct Layout {
        Vector2 half;
        Vector2 total;
        float density;
    };
    [[nodiscard]] static Layout LayoutOf(Kind kind, Vector2 size);
    [[nodiscard]] static Pixels PixelsOf(Kind kind, const Layout& layout);
};

}  // namespace twintilt
