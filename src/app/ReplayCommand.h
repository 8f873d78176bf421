#pragma once

#include <string>
#include <vector>

namespace twintilt {

// `twintilt replay FILE`: re-runs a recorded session headless and prints the time survived. When it
// equals the recorded score, the run's leaderboard entry is marked verified. Returns the process
// exit code: 0 when the times agree, 1 when they do not, 2 on bad arguments, a damaged or foreign
// replay, or unusable data.
int RunReplay(const std::vector<std::string>& args);

}  // namespace twintilt
