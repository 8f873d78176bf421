/*
 * Translates between the data names of art kinds and the enum through a single constexpr table. A
 * static_assert ties the table to the enum while compiling, so a misplaced row stops the build.
 * One lookup searches the table for a name; the other hands out the names as a list built once
 * from the same rows.
 */
#include "platform/SpriteArtKind.h"

#include <algorithm>
#include <array>
#include <utility>

namespace twintilt {

namespace {

using Named = std::pair<SpriteArtKind, std::string_view>;

// The one list of data names; the order follows the enum, which the lookups check below.
constexpr std::array kNames{
    Named{SpriteArtKind::Empty, "empty"},
    Named{SpriteArtKind::Digit, "digit"},
    Named{SpriteArtKind::Switch, "switch"},
    Named{SpriteArtKind::Button, "button"},
    Named{SpriteArtKind::Title, "title"},
    Named{SpriteArtKind::Label, "label"},
    Named{SpriteArtKind::Splash, "splash"},
    Named{SpriteArtKind::Logo, "logo"},
    Named{SpriteArtKind::GameLogo, "gameLogo"},
    Named{SpriteArtKind::TiltIcon, "tiltIcon"},
    Named{SpriteArtKind::Backdrop, "backdrop"},
    Named{SpriteArtKind::WarningPointer, "warningPointer"},
    Named{SpriteArtKind::WarningMark, "warningMark"},
    Named{SpriteArtKind::AggressiveMark, "aggressiveMark"},
    Named{SpriteArtKind::EdgeFade, "edgeFade"},
    Named{SpriteArtKind::Solid, "solid"},
    Named{SpriteArtKind::PauseIcon, "pauseIcon"},
    Named{SpriteArtKind::Sign, "sign"},
    Named{SpriteArtKind::Glow, "glow"},
    Named{SpriteArtKind::Icon, "icon"},
    Named{SpriteArtKind::Projectile, "projectile"},
    Named{SpriteArtKind::Pickup, "pickup"},
    Named{SpriteArtKind::Gauge, "gauge"},
    Named{SpriteArtKind::Blood, "blood"},
    Named{SpriteArtKind::Gib, "gib"},
    Named{SpriteArtKind::Can, "can"},
    Named{SpriteArtKind::CrushedCan, "crushedCan"},
    Named{SpriteArtKind::ArenaFloor, "arenaFloor"},
    Named{SpriteArtKind::ArenaRing, "arenaRing"},
    Named{SpriteArtKind::MenuFloor, "menuFloor"},
    Named{SpriteArtKind::Floater, "floater"},
    Named{SpriteArtKind::Fallback, "fallback"},
};

// Row i must hold the kind whose value is i.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (static_cast<std::size_t>(kNames[i].first) != i) return false;
    }
    // The loop alone would accept a table cut short at the end, so the length is checked too:
    // Fallback has the value 31, which asks for 32 rows. This works only while Fallback stays the
    // last kind.
    return static_cast<std::size_t>(SpriteArtKind::Fallback) + 1 == kNames.size();
}
static_assert(InEnumOrder(), "every kind has one data name, in the enum's order");

}  // namespace

// The comparison is exact, capitals included: "gameLogo" gives GameLogo, while "gamelogo" gives
// nullopt.
std::optional<SpriteArtKind> SpriteArtKindNamed(std::string_view name) {
    const auto found = std::find_if(kNames.begin(), kNames.end(),
                                    [name](const Named& named) { return named.second == name; });
    if (found == kNames.end()) return std::nullopt;
    return found->first;
}

const std::vector<std::string_view>& SpriteArtKindNames() {
    // Filled on the first call and kept, so the returned reference stays valid between calls. The
    // views point at the string literals of the table and copy no text.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Named& named : kNames) all.push_back(named.second);
        return all;
    }();
    return names;
}

}  // namespace twintilt
