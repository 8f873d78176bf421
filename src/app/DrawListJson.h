#pragma once

#include <nlohmann/json.hpp>

namespace twintilt {

struct DrawList;

// A frame's draw list for a sim snapshot: its passes in order, each camera's drawings with where
// they land on the screen (`box`: pixels from the bottom left, [x0, y0, x1, y1]) as far as the
// record tells it.
[[nodiscard]] nlohmann::json DrawListJson(const DrawList& list);

}  // namespace twintilt
