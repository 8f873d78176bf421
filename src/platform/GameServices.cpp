/*
 * Passes requests to the backend and holds its answers until the frame loop asks for them. Sign-in
 * and score answers are queued in arrived with their callbacks; DeliverAnswers swaps that queue
 * out and runs them in order of arrival.
 */
#include "platform/GameServices.h"

#include <utility>

#include "platform/GameServicesBackend.h"

namespace twintilt {

void GameServices::Activate() { service->Activate(); }

void GameServices::Authenticate(std::function<void(bool success)> callback) {
    // The lambda is mutable so the callback can be moved into the queue; it therefore serves one
    // answer.
    service->SignIn([this, callback = std::move(callback)](bool success) mutable {
        arrived.push_back({std::move(callback), success});
    });
}

void GameServices::ReportScore(std::int64_t score, std::string_view leaderboardId,
                               std::function<void(bool success)> callback) {
    service->ReportScore(score, leaderboardId, [this, callback = std::move(callback)](bool success) mutable {
        arrived.push_back({std::move(callback), success});
    });
}

void GameServices::ShowLeaderboardUI() { service->ShowLeaderboard(); }

std::optional<std::int64_t> GameServices::BestScore(std::string_view leaderboardId) {
    return service->BestScore(leaderboardId);
}

std::optional<std::uint64_t> GameServices::RunSeed(bool daily) { return service->RunSeed(daily); }

void GameServices::DeliverAnswers() {
    // Answers arriving from inside a callback land in `arrived` and wait for the next frame.
    delivering.swap(arrived);
    for (Answer& answer : delivering) {
        // A caller may pass an empty callback to ignore the result.
        if (answer.callback) answer.callback(answer.success);
    }
    // Clearing keeps the vector's capacity for a later swap.
    delivering.clear();
}

}  // namespace twintilt
