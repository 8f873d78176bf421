#pragma once

#include <optional>

#include "core/Vector2.h"

namespace twintilt {

struct GameSceneRefs;

// Where Escape (and a gamepad's start button) taps, in screen pixels: the pause button, or the
// pause screen's back button, whichever responds now; nothing when neither does.
[[nodiscard]] std::optional<Vector2> PauseOrBackPoint(const GameSceneRefs& refs);

}  // namespace twintilt
