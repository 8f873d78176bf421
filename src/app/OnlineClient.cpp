/*
 * Joins the HTTP transport, the token file and the recorded replays to the online game services,
 * and lets a run without a window wait for the server. The services ask for the latest session
 * through a callback that holds `this`, so the object must stay at its address. Waiting is done by
 * polling: PumpUntil sleeps briefly and runs the services' AfterFrame until its condition holds or
 * time runs out.
 */
#include "app/OnlineClient.h"

#include <ostream>
#include <thread>

#include "app/SessionReplay.h"
#include "core/DailySeed.h"

namespace twintilt {

namespace {

constexpr std::chrono::milliseconds kPumpGap{10};

TokenFile TokenFor(const OnlineClient::Setup& setup) {
    if (!setup.tokenFolder) return TokenFile();
    return TokenFile(TokenFile::For(*setup.tokenFolder, setup.origin));
}

}  // namespace

// The transport is declared before the services, so it is already built when they receive it.
OnlineClient::OnlineClient(Setup setup, GameServicesBackend& localBoard, OnlineGameServices::WarningSink warn)
    : replayRun(setup.run),
      transport(setup.origin, setup.lockstep),
      services(
          localBoard, transport, TokenFor(setup), [this](std::int64_t score) { return LatestSession(score); },
          std::move(warn), [] { return DailyDate(std::chrono::system_clock::now()); }) {}

std::optional<OnlineGameServices::PlayedSession> OnlineClient::LatestSession(std::int64_t score) const {
    // Until RecordFrom has been called there is no session to hand over.
    if (recorded == nullptr) return std::nullopt;
    return LatestSessionReplay(*recorded, replayRun, score);
}

bool OnlineClient::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    // The steady clock keeps a change of the system time from altering the wait. The condition is
    // tested before the deadline, so one that already holds succeeds even with no patience.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPumpGap);
        services.AfterFrame();
    }
    return true;
}

bool OnlineClient::Settle(std::chrono::milliseconds patience) {
    return PumpUntil([this] { return !services.Busy(); }, patience);
}

// Waits up to ten seconds, then prints whatever the view holds, even if answers are still due.
void OnlineClient::PrintBoard(std::ostream& out) {
    services.ShowLeaderboard();
    (void)Settle(std::chrono::seconds(10));
    // Closing one board may leave another open, so the view is fetched anew after each close and
    // the loop ends when none is left.
    for (const LeaderboardView* view = services.OpenLeaderboard(); view != nullptr;
         services.CloseLeaderboard(), view = services.OpenLeaderboard()) {
        out << "board " << (view->title.empty() ? "local" : view->title) << ":";
        if (!view->notice.empty()) out << " " << view->notice;
        out << "\n";
        for (const LeaderboardView::Row& row : view->rows) {
            // A rank of 0 or less prints as "-". Further on, VERIFYING takes precedence over
            // VERIFIED.
            out << "  " << (row.rank > 0 ? std::to_string(row.rank) + "." : "-") << " "
                << (row.name.empty() ? "" : row.name + " ") << row.score
                << (row.date.empty() ? "" : " " + row.date)
                << (row.verifying  ? " VERIFYING"
                    : row.verified ? " VERIFIED"
                                   : "")
                << "\n";
        }
    }
}

}  // namespace twintilt
