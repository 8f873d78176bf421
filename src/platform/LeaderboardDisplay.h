#pragma once

#include "platform/LeaderboardView.h"

namespace twintilt {

// Game services whose leaderboard screen the window or the page draws itself: the screen shows
// View() while LeaderboardShown() and calls CloseLeaderboard() when the player taps it away.
class LeaderboardDisplay {
public:
    virtual ~LeaderboardDisplay() = default;
    [[nodiscard]] virtual bool LeaderboardShown() const = 0;
    [[nodiscard]] virtual const LeaderboardView& View() const = 0;
    virtual void CloseLeaderboard() = 0;
};

}  // namespace twintilt
