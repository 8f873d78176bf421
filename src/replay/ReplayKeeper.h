#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
        std::uint64_t seed = 0;
        bool offline = false;
    };
    using WarningSink = std::function<void(const std::string&)>;
    using StoredSink = std::function<void(const std::filesystem::path& replay)>;

    ReplayKeeper(const RecordingDevice& recorded, Run run, std::filesystem::path folder, WarningSink warn,
                 StoredSink onStored);

    // Writes the replay of the session being reported now; its path, or empty (with a warning)
    // when it cannot be written.
    [[nodiscard]] std::string KeepSession(std::int64_t score);
    // The leaderboard's answer to a report, with the replay KeepSession gave for it (or empty);
    // answers come in report order, possibly after later reports were kept.
    void Answered(bool stored, const std::string& replay);

private:
    [[nodiscard]] std::filesystem::path NewFileName(std::uint32_t session) const;

    const RecordingDevice& device;
    Run started;
    std::filesystem::path replays;
    WarningSink warning;
    StoredSink stored;
    // One per report in order; the reports with a replay count as stored until answered.
    std::vector<bool> answers;
    std::size_t answered = 0;
};

}  // namespace twintilt
