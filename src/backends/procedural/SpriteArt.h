#pragma once

#include <optional>
#include <string_view>

#include "backends/procedural/Art.h"
#include "backends/procedural/Sketch.h"
#include "core/Vector2.h"

namespace twintilt {

// The picture of a sprite frame, made from its name and size. Names are read by keyword, case
// aside: digits "0".."9" and "dot", "none" (empty), "menu_options_on"/"menu_options_off",
// buttons ("button_start": a plate labelled START), "label_..." and "title_..." (text), "splash",
// the maker's "company_logo" and the game's "menu_logo", the "tilt_warning" picture, titled
// screen panels ("pause_back", "gameover_panel"), warning signals ("signal_front", and
// "signal_back" pointing along +x; both white for the game to tint), "aggressive_mark", the
// "hit_vignette" strip (white fading upwards, for the game to tint and lay along an edge), solid
// white quads for the game to tint ("block", "backdrop", "fullscreen", "white"; "black" is black),
// "pause_icon", signs ("heal_sign", "weapon_sign"), glows (white), icons ("icon_rapid",
// "icon_heart"), projectiles ("shot_player", "shot_enemy", "shot_rocket"), pickups, the gauge,
// blood splats (white), gibs (in their collection's colour), cans ("can", "can_crushed"), the
// arena's "arena_floor" and "arena_ring", the menu's "menu_floor" and floaters. Unknown names
// get a glowing shape in the name's colour. The same request always gives the same pixels.
class SpriteArt {
public:
    enum class Kind {
        Empty,
        Digit,
        Switch,
        Button,
        Title,
        Label,
        Splash,
        Logo,
        GameLogo,
        TiltIcon,
        Backdrop,
        WarningPointer,
        WarningMark,
        AggressiveMark,
        EdgeFade,
        Solid,
        PauseIcon,
        Sign,
        Glow,
        Icon,
        Projectile,
        Pickup,
        Gauge,
        Blood,
        Gib,
        Can,
        CrushedCan,
        ArenaFloor,
        ArenaRing,
        MenuFloor,
        Floater,
        Fallback
    };

    static constexpr float kPixelsPerUnit = 48.0f;
    static constexpr int kMaxSide = 2048;  // pixels; larger frames are drawn at a lower density

    [[nodiscard]] static Kind Classify(std::string_view frame);
    // `size` is the frame's size in world units; `collection` names its collection (gibs take
    // their colour from it).
    [[nodiscard]] static Art Draw(std::string_view collection, std::string_view frame, Vector2 size);
    struct Pixels {
        int width = 0, height = 0;
    };
    // The size of the picture Draw gives, found without drawing it.
    [[nodiscard]] static Pixels PictureSize(std::string_view frame, Vector2 size);
    // The frames better drawn as shapes than read from a texture, as their shapes: the arena
    // floor, a faint pattern on a disc of one colour under the whole game. Nothing for the others.
    [[nodiscard]] static std::optional<SketchArt> Shapes(std::string_view frame, Vector2 size);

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
