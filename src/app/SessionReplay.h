#pragma once

#include <cstdint>
#include <optional>

#include "backends/online/OnlineGameServices.h"
#include "replay/ReplayKeeper.h"

namespace twintilt {

class RecordingDevice;

// The replay of the session being reported, as a server takes it: the latest session the device
// recorded, named with this build and data; none before the first session.
[[nodiscard]] std::optional<OnlineGameServices::PlayedSession> LatestSessionReplay(
    const RecordingDevice& recorded, const ReplayKeeper::Run& run, std::int64_t score);

}  // namespace twintilt
