#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

// One recorded session: its seed, the stored settings in force when it was set up, and every frame
// the device gave the game from the frame of its set-up to the one in which its score was
// reported. A session's outcome depends on nothing else, so a re-run starts a fresh game there. A
// checksum closes the file, so a damaged copy is refused instead of re-run into a wrong time.
struct Replay {
    struct Setting {
        std::string key;
        std::optional<int> value;  // nothing: the key was not stored
    };

    std::string gameVersion;            // ThisBuild() of the recording program
    std::uint64_t dataFingerprint = 0;  // of the game data the session was played with
    std::uint64_t seed = 0;             // the session's
    bool offline = false;
    std::vector<Setting> settings;  // each setting the run used, as stored at the session's set-up
    std::int64_t score = 0;         // hundredths of a second, as reported
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> frames;  // ReplayFrameWriter's encoding

    static constexpr std::string_view kMagic = "TWINTILT-REPLAY\n";
    // Format 1 held a whole run from the program's start, with the answers to every report of it.
    // Its re-run depends on play this version no longer repeats, so it is refused, never re-run
    // into another time; the file itself is left as it is.
    static constexpr std::uint32_t kWholeRunFormat = 1;
    static constexpr std::uint32_t kFormat = 2;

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
