#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

// One recorded session: how the game was started and every frame the device gave it, from the
// start of the program to the frame in which the session's score was reported (earlier sessions of
// the same run included, so a re-run reaches the same state). A checksum closes the file, so a
// damaged copy is refused instead of re-run into a wrong time.
struct Replay {
    struct Setting {
        std::string key;
        std::optional<int> value;  // nothing: the key was not stored
    };

    std::string gameVersion;            // ThisBuild() of the recording program
    std::uint64_t dataFingerprint = 0;  // of the game data the session was played with
    std::uint64_t seed = 0;
    bool offline = false;
    std::vector<Setting> settings;    // each setting the run used, as stored when it started
    std::vector<bool> reportAnswers;  // the leaderboard's answer to each score report, in order
    std::uint32_t session = 0;        // which report of the run is this session's, from 1
    std::int64_t score = 0;           // hundredths of a second, as reported
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> frames;  // ReplayFrameWriter's encoding

    static constexpr std::string_view kMagic = "TWINTILT-REPLAY\n";
    static constexpr std::uint32_t kFormat = 1;

    [[nodiscard]] std::vector<std::uint8_t> Encode() const;
    // The replay in `bytes`, or nothing with `error` saying what is wrong with them.
    [[nodiscard]] static std::optional<Replay> Decode(std::string_view bytes, std::string& error);

    // Written to a new file beside `file` and renamed over it, so a reader never sees half a replay.
    [[nodiscard]] bool Save(const std::filesystem::path& file, std::string& error) const;
    [[nodiscard]] static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);
    // This program's version as replays name it: a development build (debug keys) plays differently.
    [[nodiscard]] static std::string ThisBuild();
    // The name a leaderboard entry knows its replay file by, however the file is named later.
    [[nodiscard]] static std::filesystem::path Identity(const std::filesystem::path& file);
};

}  // namespace twintilt
