/*
 * Sets up a requested session once, fixing its seed before either callback runs.
 */
#include "platform/SessionStart.h"

#include <utility>

namespace twintilt {

void SessionStart::RunRequested(const std::function<void(std::uint64_t)>& beforeSetUp) {
    if (!requested) return;
    // Emptied before the calls, so a Request made inside them survives for the next run.
    const SetUp setUp = std::exchange(requested, nullptr);
    lastSeed = UpcomingSeed();
    nextSeed.reset();
    ++count;
    if (beforeSetUp) beforeSetUp(lastSeed);
    setUp(lastSeed);
}

}  // namespace twintilt
