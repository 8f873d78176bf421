/*
 * Encodes the device's recorded session as replay bytes and pairs them with the replay's seed.
 */
#include "app/SessionReplay.h"

#include <string>
#include <vector>

#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"

namespace twintilt {

std::optional<OnlineGameServices::PlayedSession> LatestSessionReplay(const RecordingDevice& recorded,
                                                                     const ReplayKeeper::Run& run,
                                                                     std::int64_t score) {
    if (!recorded.HasSession()) return std::nullopt;
    const Replay replay = ReplayKeeper::SessionReplay(recorded, run, score);
    const std::vector<std::uint8_t> bytes = replay.Encode();
    // The iterator pair copies the encoded bytes by length, so a zero byte inside them does not
    // end the string early.
    return OnlineGameServices::PlayedSession{replay.seed, std::string(bytes.begin(), bytes.end())};
}

}  // namespace twintilt
