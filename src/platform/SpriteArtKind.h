#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace twintilt {

// The kind of picture a sprite frame shows, named by content in each frame's "art" field. The
// backend draws a frame by its kind alone, so a frame's name can change without its picture.
enum class SpriteArtKind : std::uint8_t {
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

// The kind a data name stands for, exactly as written ("digit", "gameLogo"); nothing for others.
[[nodiscard]] std::optional<SpriteArtKind> SpriteArtKindNamed(std::string_view name);
// Every data name, in the order of the kinds.
[[nodiscard]] const std::vector<std::string_view>& SpriteArtKindNames();

}  // namespace twintilt
