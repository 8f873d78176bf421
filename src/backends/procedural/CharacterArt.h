#pragma once

#include <string_view>

#include "backends/procedural/Art.h"
#include "backends/procedural/CharacterPose.h"

namespace twintilt {

// Draws skeletal characters as neon vector figures, posed by clip and time. The figure comes from
// the model and object names (case aside): "button" (a plate; a model named for its button, such
// as "startButton", also carries the label), "sign"/"tutorial" (drawn by clip: "gyroUp",
// "gyroDown", "tiltRight", "tiltLeft", "shotBullet", "block", "welldone"), "menu" players ("idle",
// "drink"), the "target" (clips "idle"/"hit"/"heal" followed by a health level), enemies
// ("enemy", "grunt", "brute", "teleport", "camo"/"chameleon", "spin"), and shooters ("shooter",
// "player"; "two", "right" or an odd number at the end in magenta). Unmirrored, players face +x and enemies
// -x; the renderer mirrors and fades them. Figures are centred on the object.
class CharacterArt {
public:
    enum class Kind { Button, Sign, MenuPlayer, Target, Enemy, Shooter, Generic };

    static constexpr float kPixelsPerUnit = 48.0f;

    [[nodiscard]] static Kind Classify(std::string_view skeleton, std::string_view label,
                                       std::string_view clip);
    // World units the figure fills (before the room for glow) when the pose gives no size.
    [[nodiscard]] static Vector2 Size(Kind kind, std::string_view skeleton);
    [[nodiscard]] static Art Draw(const CharacterPose& pose);
};

}  // namespace twintilt
