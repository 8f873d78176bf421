#include "backends/sdl/LocalGameServices.h"

#include <optional>
#include <utility>

#include "backends/sdl/SqliteLeaderboard.h"

namespace twintilt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The date text comes from the database file, so its shape is checked before it is shown.
bool LooksLikeIsoDate(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd";
    if (text.size() < kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
    }
    return true;
}

}  // namespace

LocalGameServices::LocalGameServices(SqliteLeaderboard& leaderboard, bool runsOffline)
    : scores(&leaderboard), offline(runsOffline) {}

// The local player needs nothing started.
void LocalGameServices::Activate() {}

void LocalGameServices::SignIn(std::function<void(bool success)> answer) {
    signedIn = !offline;
    if (answer) answer(signedIn);
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view,
                                    std::function<void(bool success)> answer) {
    std::string replay;
    if (signedIn && scores->IsOpen() && reportHooks.keepReplay) replay = reportHooks.keepReplay(score);
    const bool stored = signedIn && scores->Report(score, runSeed, replay);
    if (reportHooks.answered) reportHooks.answered(stored, replay);
    if (answer) answer(stored);
}

void LocalGameServices::ShowLeaderboard() {
    view = {};
    const std::vector<SqliteLeaderboard::Row> best = scores->Top(kRowsShown);
    const std::optional<std::int64_t> latest = scores->Latest();
    for (const SqliteLeaderboard::Row& row : best) {
        view.rows.push_back({static_cast<int>(view.rows.size()) + 1, FormatScore(row.score),
                             FormatDate(row.date), latest && row.id == *latest, row.verified});
    }
    if (!scores->IsOpen()) {
        view.notice = "SCORES ARE NOT KEPT THIS RUN";
    } else if (view.rows.empty()) {
        view.notice = "NO SCORES YET";
    }
    shown = true;
}

std::string LocalGameServices::FormatScore(std::int64_t hundredths) {
    // Magnitude as unsigned so the lowest value formats too.
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t fraction = magnitude % 100;
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

std::string LocalGameServices::FormatDate(std::string_view iso) {
    if (!LooksLikeIsoDate(iso)) return "?";
    return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5));
}

}  // namespace twintilt
