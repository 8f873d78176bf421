#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace twintilt {

class RecordingDevice;

// Keeps a replay of every session whose score goes to the leaderboard: written when the score is
// reported, deleted again when the leaderboard does not store it, handed to `onStored` when it does.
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
    // The leaderboard's answer to a report, with the replay KeepSession gave for it (or empty).
    void Answered(bool stored, const std::string& replay);

private:
    [[nodiscard]] std::filesystem::path NewFileName() const;

    const RecordingDevice& device;
    Run started;
    std::filesystem::path replays;
    WarningSink warning;
    StoredSink stored;
    std::vector<bool> answers;
};

}  // namespace twintilt
