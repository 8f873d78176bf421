/*
 * Holds named calls until their delay runs out. Advance lowers each remaining time, moves what is
 * due or cancelled out of pending and then runs that batch; cancelling only marks a call, which
 * Advance then skips and drops.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>

namespace twintilt {

void DelayedCalls::Invoke(Object* target, std::string_view methodName, float delaySeconds,
                          std::function<void()> call) {
    pending.push_back({target, std::string(methodName), delaySeconds, std::move(call), false});
}

void DelayedCalls::CancelInvoke(Object* target, std::string_view methodName) {
    for (Pending& p : pending) {
        if (p.target == target && p.name == methodName) p.cancelled = true;
    }
    // A running call may cancel one that comes later in the same batch.
    for (Pending& p : due) {
        if (p.target == target && p.name == methodName) p.cancelled = true;
    }
}

bool DelayedCalls::IsInvoking(Object* target, std::string_view methodName) const {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
        return !p.cancelled && p.target == target && p.name == methodName;
    });
}

void DelayedCalls::Advance(float deltaTime) {
    if (pending.empty()) return;
    for (Pending& p : pending) p.remaining -= deltaTime;
    // Stable, so calls that fall due together run in the order they were added.
    auto firstDue = std::stable_partition(
        pending.begin(), pending.end(), [](const Pending& p) { return p.remaining > 0.0f && !p.cancelled; });
    due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(pending.end()));
    pending.erase(firstDue, pending.end());
    // Runs from due, since a call may add to pending meanwhile.
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (!due[i].cancelled) due[i].call();
    }
    due.clear();
}

}  // namespace twintilt
