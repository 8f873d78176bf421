#include "replay/ReplayKeeper.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/UtcTime.h"
#include "platform/OwnerFolders.h"
#include "replay/RecordingDevice.h"
#include "replay/ReplayFile.h"

namespace twintilt {

ReplayKeeper::ReplayKeeper(const RecordingDevice& recorded, Run run, std::filesystem::path folder,
                           WarningSink warn, StoredSink onStored)
    : device(recorded),
      started(std::move(run)),
      replays(std::move(folder)),
      warning(std::move(warn)),
      stored(std::move(onStored)) {}

std::filesystem::path ReplayKeeper::NewFileName(std::uint32_t session) const {
    const UtcTime now = UtcTime::Of(std::chrono::system_clock::now());
    char stamp[48] = {};
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d-session%zu", now.year, now.month, now.day,
                  now.hour, now.minute, now.second, static_cast<std::size_t>(session));
    std::filesystem::path file = replays / (std::string(stamp) + ".ttreplay");
    // Two games started in the same second must not overwrite each other's replays.
    for (int copy = 2; std::filesystem::exists(file); ++copy)
        file = replays / (std::string(stamp) + "-" + std::to_string(copy) + ".ttreplay");
    return file;
}

std::string ReplayKeeper::KeepSession(std::int64_t score) {
    Replay replay;
    replay.gameVersion = started.gameVersion;
    replay.dataFingerprint = started.dataFingerprint;
    replay.seed = started.seed;
    replay.offline = started.offline;
    replay.settings = device.StartingSettings();
    // The re-run must see this report stored too, or its game over would differ from the window's;
    // so are earlier reports still waiting for their rows, which are kept until written.
    answers.push_back(true);
    replay.reportAnswers = answers;
    replay.session = static_cast<std::uint32_t>(replay.reportAnswers.size());
    replay.score = score;
    replay.frameCount = device.FrameCount();
    replay.frames = device.Frames();

    std::string error;
    const std::filesystem::path file = NewFileName(replay.session);
    if (!CreateOwnerFoldersFor(file, error) || !replay.Save(file, error)) {
        warning(error + "; this run's replay is not kept");
        return {};
    }
    return Replay::Identity(file).string();
}

void ReplayKeeper::Answered(bool wasStored, const std::string& replay) {
    // Answers come in report order; a report that kept a replay has its place already.
    if (answered < answers.size()) {
        answers[answered] = wasStored;
    } else {
        answers.push_back(wasStored);
    }
    ++answered;
    if (replay.empty()) return;
    if (wasStored) {
        if (stored) stored(replay);
        return;
    }
    // The replay is all that is left of the run, so it stays.
    warning("the time of " + replay + " is not on the leaderboard; the replay is kept");
}

}  // namespace twintilt
