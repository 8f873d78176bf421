/*
 * Answers sign-in, score and leaderboard calls from the local board, running each callback before
 * the method returns. SignIn has to succeed before ReportScore, which otherwise writes nothing and
 * answers false. ShowLeaderboard fills the view with a snapshot, so runs stored later appear only
 * when it is called again.
 */
#include "backends/web/WebLeaderboardServices.h"

#include "platform/ScoreText.h"

namespace twintilt {

WebLeaderboardServices::WebLeaderboardServices(WebLeaderboard& leaderboard, bool runsOffline)
    : scores(&leaderboard), offline(runsOffline) {}

// The local player needs nothing started.
void WebLeaderboardServices::Activate() {}

void WebLeaderboardServices::SignIn(std::function<void(bool success)> answer) {
    signedIn = !offline;
    if (answer) answer(signedIn);
}

void WebLeaderboardServices::ReportScore(std::int64_t score, std::string_view,
                                         std::function<void(bool success)> answer) {
    const bool stored = signedIn && scores->Write(score);
    if (reported) reported(score, stored);
    if (answer) answer(stored);
}

std::optional<std::int64_t> WebLeaderboardServices::BestScore(std::string_view) {
    const std::vector<WebLeaderboard::Row> best = scores->Top(1);
    if (best.empty()) return std::nullopt;
    return best.front().score;
}

void WebLeaderboardServices::ShowLeaderboard() {
    view = {};
    const std::optional<std::int64_t> latest = scores->Latest();
    for (const WebLeaderboard::Row& row : scores->Top(kRowsShown)) {
        // The rank is worked out before the row is added: with two rows in place, the next is 2 +
        // 1 = 3.
        view.rows.push_back({static_cast<int>(view.rows.size()) + 1,
                             FormatScore(row.score),
                             LeaderboardView::FormatDate(row.date),
                             latest && row.id == *latest,
                             false,
                             {},
                             false});
    }
    if (scores->DamagedBoard()) view.warning = "OLD BOARD DAMAGED";
    // Tested first because a board that failed to open is empty as well.
    if (!scores->IsOpen()) {
        view.notice = "SCORES ARE NOT KEPT THIS RUN";
    } else if (view.rows.empty()) {
        view.notice = "NO SCORES YET";
    }
    shown = true;
}

}  // namespace twintilt
