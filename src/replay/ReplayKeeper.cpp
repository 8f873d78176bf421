/*
 * Turns the run just reported into a replay file and settles what follows once the leaderboard has
 * answered. KeepSession copies the seed, settings and frames out of the recording device, writes
 * them under a time-stamped name and returns a string that the caller later passes to Answered.
 * The device is held by reference, so it must outlive the keeper and still hold the reported
 * session when KeepSession runs.
 */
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

Replay ReplayKeeper::SessionReplay(const RecordingDevice& recorded, const Run& run, std::int64_t score) {
    Replay replay;
    replay.gameVersion = run.gameVersion;
    replay.dataFingerprint = run.dataFingerprint;
    replay.seed = recorded.SessionSeed();
    replay.offline = run.offline;
    replay.settings = recorded.StartingSettings();
    replay.score = score;
    replay.frameCount = recorded.FrameCount();
    replay.frames = recorded.Frames();
    return replay;
}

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
    // With `...-session1.ttreplay` taken, the loop tries `-session1-2`, then `-session1-3`, and
    // stops at the first free name.
    return file;
}

std::string ReplayKeeper::KeepSession(std::int64_t score) {
    // Counted before the check, so a report without a session uses up a number too, and the next
    // file is then named session2.
    ++reports;
    if (!device.HasSession()) {
        warning("a score was reported before any session was set up; no replay is kept for it");
        return {};
    }
    const Replay replay = SessionReplay(device, started, score);

    std::string error;
    const std::filesystem::path file = NewFileName(reports);
    if (!CreateOwnerFoldersFor(file, error) || !replay.Save(file, error)) {
        warning(error + "; this run's replay is not kept");
        return {};
    }
    return Replay::Identity(file).string();
}

void ReplayKeeper::Answered(bool wasStored, const std::string& replay) {
    if (replay.empty()) return;
    if (wasStored) {
        // This sink may be left empty, and calling an empty std::function would throw; `warning`
        // is called unchecked, so it must be set.
        if (stored) stored(replay);
        return;
    }
    // The replay is all that is left of the run, so it stays.
    warning("the time of " + replay + " is not on the leaderboard; the replay is kept");
}

}  // namespace twintilt
