#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

// What the leaderboard screen shows: the best runs in rank order, ready to draw. `notice` is a
// line to show instead of or under the rows ("NO SCORES YET"), `warning` one above them ("OLD
// BOARD DAMAGED"); each is empty when there is none. `title` names the board when there are
// several (empty: the screen's own title); `revision` changes whenever the view does, so a board
// whose answers arrive while it is shown is drawn again.
struct LeaderboardView {
    struct Row {
        int rank = 0;            // from 1; 0 for a time not ranked yet
        std::string score;       // seconds with two decimals, "123.45"
        std::string date;        // UTC, "2024-05-01 12:34"
        bool latest = false;     // the most recent run (or the player's own), to highlight
        bool verified = false;   // its replay re-ran to the same time
        std::string name;        // the player's, on a board of many players
        bool verifying = false;  // its replay is being re-run still
    };
    std::vector<Row> rows;
    std::string notice;
    std::string warning;
    std::string title;
    bool showsNames = false;  // rows have a name column
    bool moreBoards = false;  // a touch shows the next board rather than closing
    int revision = 0;

    // "2024-05-01T12:34:56Z" -> "2024-05-01 12:34"; a date in any other form shows as "?".
    [[nodiscard]] static std::string FormatDate(std::string_view iso);
    // The stored form of a run's date: "dddd-dd-ddTdd:dd" at least, digits where the d's are.
    [[nodiscard]] static bool LooksLikeIsoDate(std::string_view text);
};

}  // namespace twintilt
