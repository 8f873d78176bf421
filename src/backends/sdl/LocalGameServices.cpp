/*
 * Takes scores through a queue into the SQLite leaderboard and turns its rows into the view the
 * window draws. ReportScore appends a run and calls WritePending, which empties the queue from the
 * front until a write finds the board locked; RetryPendingReports and FinishPendingReports resume
 * from there. Reports must follow SignIn, since until then they are refused.
 */
#include "backends/sdl/LocalGameServices.h"

#include <optional>
#include <thread>
#include <utility>

namespace twintilt {

LocalGameServices::LocalGameServices(SqliteLeaderboard& leaderboard, bool runsOffline,
                                     SqliteLeaderboard::WarningSink warn, std::chrono::milliseconds retryGap)
    : scores(&leaderboard), offline(runsOffline), warning(std::move(warn)), gap(retryGap) {}

// The local player needs nothing started.
void LocalGameServices::Activate() {}

void LocalGameServices::SignIn(std::function<void(bool success)> answer) {
    signedIn = !offline;
    if (answer) answer(signedIn);
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view,
                                    std::function<void(bool success)> answer) {
    if (!signedIn || !scores->IsOpen()) {
        // A board that became unusable fails the rows still waiting first, so answers keep their order.
        WritePending();
        // The replay name is empty because keepReplay was not asked.
        if (reportHooks.answered) reportHooks.answered(false, {});
        if (answer) answer(false);
        return;
    }
    std::string replay = reportHooks.keepReplay ? reportHooks.keepReplay(score) : std::string();
    // The run is stamped once, here; later tries write this same run again.
    pending.push_back({scores->Stamp(score, runSeed, std::move(replay)), std::move(answer)});
    WritePending();
    // Only the report that starts a wait says so; later ones queue behind it.
    if (pending.size() == 1 && warning) {
        warning("the leaderboard is locked by another program; the time " + FormatScore(score) +
                " s waits and is saved once it is free");
    }
}

// The hook hears the result before the report's own callback does.
void LocalGameServices::Answer(PendingReport& report, bool stored) {
    if (reportHooks.answered) reportHooks.answered(stored, report.run.replay);
    if (report.answer) report.answer(stored);
}

void LocalGameServices::WritePending() {
    // Taken before the writes, so time spent waiting on a lock counts towards the retry gap.
    lastTry = std::chrono::steady_clock::now();
    while (!pending.empty()) {
        const SqliteLeaderboard::Written written = scores->Write(pending.front().run);
        // The locked row stays at the front, which keeps later reports from overtaking it.
        if (written == SqliteLeaderboard::Written::Locked) return;
        // Taken off the queue before its callbacks run, so a callback that reports another score
        // cannot have this row written twice.
        PendingReport done = std::move(pending.front());
        pending.pop_front();
        Answer(done, written == SqliteLeaderboard::Written::Yes);
    }
}

void LocalGameServices::RetryPendingReports() {
    // With a gap of 250 ms, a call 249 ms after the last try does nothing and one at 250 ms
    // writes.
    if (pending.empty() || std::chrono::steady_clock::now() - lastTry < gap) return;
    WritePending();
}

void LocalGameServices::FinishPendingReports(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Tried once before the deadline is looked at, so even a patience of 0 gives the rows a
    // chance.
    WritePending();
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WritePending();
    }
    while (!pending.empty()) {
        PendingReport left = std::move(pending.front());
        pending.pop_front();
        if (warning)
            warning("the leaderboard stayed locked; the time " + FormatScore(left.run.score) +
                    " s is not saved");
        // Failing the rest here means that no queued report is left without an answer.
        Answer(left, false);
    }
}

std::optional<std::int64_t> LocalGameServices::BestScore(std::string_view) {
    if (!scores->IsOpen()) return std::nullopt;
    const std::optional<std::vector<SqliteLeaderboard::Row>> best = scores->ReadTop(1);
    if (!best || best->empty()) return std::nullopt;
    return best->front().score;
}

void LocalGameServices::ShowLeaderboard() {
    view = {};
    const std::optional<std::vector<SqliteLeaderboard::Row>> best = scores->ReadTop(kRowsShown);
    // The newest run is looked up only after a successful read; its id marks the matching row.
    const std::optional<std::int64_t> latest = best ? scores->Latest() : std::nullopt;
    for (const SqliteLeaderboard::Row& row : best.value_or(std::vector<SqliteLeaderboard::Row>{})) {
        // The rank is the count of rows already added plus one, so equal scores still get
        // successive ranks.
        view.rows.push_back({static_cast<int>(view.rows.size()) + 1,
                             FormatScore(row.score),
                             FormatDate(row.date),
                             latest && row.id == *latest,
                             row.verified,
                             {},
                             false});
    }
    if (scores->DamagedBoard()) view.warning = "OLD BOARD DAMAGED";
    // The first match wins. A failed read counts as a busy board only while the board is open, and
    // a waiting score is mentioned before an empty list, so a first run held up by a lock does not
    // show as no scores.
    if (!scores->IsOpen()) {
        view.notice = "SCORES ARE NOT KEPT THIS RUN";
    } else if (!best) {
        view.notice = "BOARD IN USE BY ANOTHER PROGRAM";
    } else if (!pending.empty()) {
        view.notice = "LATEST TIME NOT SAVED YET";
    } else if (view.rows.empty()) {
        view.notice = "NO SCORES YET";
    }
    shown = true;
}

std::string LocalGameServices::FormatDate(std::string_view iso) { return LeaderboardView::FormatDate(iso); }

}  // namespace twintilt
