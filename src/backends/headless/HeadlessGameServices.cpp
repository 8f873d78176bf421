/*
 * Notes sign-ins and score reports as they come and answers them later from a queue: Schedule
 * stores the callback with a countdown, and Tick runs the callbacks that fall due.
 */
#include "backends/headless/HeadlessGameServices.h"

#include <utility>

namespace twintilt {

void HeadlessGameServices::Record(Call call) {
    if (onCall) onCall(call);
    calls.push_back(std::move(call));
}

void HeadlessGameServices::Activate() { Record({"activate", 0, {}}); }

void HeadlessGameServices::SignIn(std::function<void(bool)> answer) {
    Record({"signIn", 0, {}});
    Schedule(signInAnswer, std::move(answer));
}

void HeadlessGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                       std::function<void(bool)> answer) {
    Record({"reportScore", score, std::string(leaderboardId)});
    Schedule(reportAnswer, std::move(answer));
}

void HeadlessGameServices::ShowLeaderboard() { Record({"showLeaderboard", 0, {}}); }

void HeadlessGameServices::Schedule(Answer answer, std::function<void(bool)> callback) {
    if (answer == Answer::Never || !callback) return;
    pending.push_back({answerDelayFrames, answer == Answer::Success, std::move(callback)});
}

void HeadlessGameServices::Tick() {
    for (std::size_t i = 0; i < pending.size();) {
        // Counted down before the test, so a delay of 3 answers on the third Tick, and 0 acts like
        // 1.
        if (--pending[i].framesLeft > 0) {
            ++i;
            continue;
        }
        // Taken out of the list before the call, since the callback may sign in or report again
        // and grow `pending`. The next entry slides into place i, so i stays.
        Pending due = std::move(pending[i]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        due.callback(due.success);
    }
}

}  // namespace twintilt
