#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "replay/ReplayFile.h"

namespace twintilt {

class RecordingDevice;

// Keeps a replay of every session whose score goes to the leaderboard: written when the score is
// reported, handed to `onStored` once the leaderboard stores it, and never deleted: when the row
// is not written, the replay is all that is left of the run.
class ReplayKeeper {
public:
    struct Run {
        std::string gameVersion;
        std::uint64_t dataFingerprint = 0;
        bool offline = false;
    };
    using WarningSink = std::function<void(const std::string&)>;
    using StoredSink = std::function<void(const std::filesystem::path& replay)>;

    ReplayKeeper(const RecordingDevice& recorded, Run run, std::filesystem::path folder, WarningSink warn,
                 StoredSink onStored);

    // The replay of the session `recorded` holds, reported with `score`; it must have one.
    [[nodiscard]] static Replay SessionReplay(const RecordingDevice& recorded, const Run& run,
                                              std::int64_t score);

    // Writes the replay of the session being reported now (the one set up last); its path, or
    // empty (with a warning) when it cannot be written.
    [[nodiscard]] std::string KeepSession(std::int64_t score);
    // The leaderboard's answer to a report, with the replay KeepSession gave for it (or empty).
    void Answered(bool stored, const std::string& replay);

private:
    [[nodiscard]] std::filesystem::path NewFileName(std::uint32_t session) const;

    const RecordingDevice& device;
    Run started;
    std::filesystem::path replays;
    WarningSink warning;
    StoredSink stored;
    std::uint32_t reports = 0;  // names the files in the order of the run
};

}  // namespace twintilt
