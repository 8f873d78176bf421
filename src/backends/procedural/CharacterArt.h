#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "backends/procedural/Art.h"
#include "backends/procedural/CharacterPose.h"

namespace twintilt {

// Draws skeletal characters as neon vector figures, posed by clip and time. The figure is the art
// content names for the object, never read from object or model names, so renaming an object
// keeps its picture:
//   "button"                               a plate (its label is a sprite on top)
//   "sign"                                 tutorial signs, drawn by clip ("gyroUp", "gyroDown",
//                                          "tiltRight", "tiltLeft", "shotBullet", "block", "welldone")
//   "menuPlayerCyan", "menuPlayerMagenta"  the main menu's players ("idle", "drink")
//   "target"                               clips "idle"/"hit"/"heal" followed by a health level
//   "shooterCyan", "shooterMagenta"        the player's shooters
//   "grunt", "brute", "teleporter", "chameleon", "spinner"   enemies
// An unknown art draws a labelled placeholder. Unmirrored, players face +x and enemies -x; the
// renderer mirrors and fades them. Figures are centred on the object.
class CharacterArt {
public:
    enum class Kind { Button, Sign, MenuPlayer, Target, Enemy, Shooter };

    static constexpr float kPixelsPerUnit = 48.0f;

    // Every art name above, for checking content.
    [[nodiscard]] static std::span<const std::string_view> Names();
    // The kind of figure `art` draws; empty for an unknown art.
    [[nodiscard]] static std::optional<Kind> KindOf(std::string_view art);
    // World units the figure fills (before the room for glow) when the pose gives no size.
    [[nodiscard]] static Vector2 Size(std::string_view art);
    [[nodiscard]] static Art Draw(const CharacterPose& pose);
};

}  // namespace twintilt
