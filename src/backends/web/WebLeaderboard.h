#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace twintilt {

// The browser's local best times (hundredths of a second, with the UTC date of the run) in one
// small text file, where SQLite is not at hand:
//
//     twintilt best times 1
//     latest <id>
//     run <id> <score> <date>      best first, at most kKept of them
//     end <number of runs>
//
// The last line tells a truncated file from a whole one. A file that is damaged in any way is
// moved aside (renamed beside itself with the date, as the desktop's board is) and a fresh board
// started in its place; one that exists but cannot be read is left alone and nothing is kept this
// run. Every write replaces the whole file with WriteFileDurably, then calls `afterWrite` (the
// browser copies its files to IndexedDB there). Problems are reported through the warning sink.
class WebLeaderboard {
public:
    using WarningSink = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr int kKept = 100;

    struct Row {
        std::int64_t id = 0;     // from 1, in the order the runs were stored
        std::int64_t score = 0;  // hundredths of a second
        std::string date;        // ISO-8601 UTC, "2024-05-01T12:34:56Z"
    };

    // `clock` dates the runs (the system clock when empty).
    WebLeaderboard(WarningSink warn, std::function<void()> afterWrite, Clock clock = {});

    // Reads the board (a missing file is an empty board); false (reported) when it cannot be kept.
    bool Open(const std::filesystem::path& file);
    [[nodiscard]] bool IsOpen() const { return open; }
    // Where a damaged board was moved to by Open.
    [[nodiscard]] const std::optional<std::filesystem::path>& DamagedBoard() const { return damaged; }

    // Stores a run dated now; false (reported) when the board is not kept or the file cannot be
    // replaced (the run is then kept in memory for the next write).
    bool Write(std::int64_t score);
    // The best `count` runs, highest score first, earlier runs first among equal scores.
    [[nodiscard]] std::vector<Row> Top(int count) const;
    // The id of the most recently stored run, or nothing when there is none.
    [[nodiscard]] std::optional<std::int64_t> Latest() const;

private:
    // The file's runs, or the reason it is not a board.
    [[nodiscard]] bool Parse(const std::string& text, std::string& problem);
    [[nodiscard]] bool MoveAside(const std::string& problem);
    [[nodiscard]] bool Save();
    [[nodiscard]] std::string Now() const;
    void Warn(const std::string& text) const;

    WarningSink warning;
    std::function<void()> written;
    Clock now;
    std::filesystem::path path;
    std::optional<std::filesystem::path> damaged;
    std::vector<Row> rows;  // best first
    std::int64_t latest = 0;
    bool open = false;
};

}  // namespace twintilt
