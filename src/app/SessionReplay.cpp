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
    Replay replay;
    replay.gameVersion = run.gameVersion;
    replay.dataFingerprint = run.dataFingerprint;
    replay.seed = recorded.SessionSeed();
    replay.offline = run.offline;
    replay.settings = recorded.StartingSettings();
    replay.score = score;
    replay.frameCount = recorded.FrameCount();
    replay.frames = recorded.Frames();
    const std::vector<std::uint8_t> bytes = replay.Encode();
    return OnlineGameServices::PlayedSession{replay.seed, std::string(bytes.begin(), bytes.end())};
}

}  // namespace twintilt
