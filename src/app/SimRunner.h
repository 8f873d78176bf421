#pragma once

#include <string>
#include <vector>

namespace twintilt {

// `twintilt sim`: runs the whole game headless from the splash screen, as the window would, fed
// by a script, the autopilot or random input, and writing a trace; with --runs, plays many seeds
// with the autopilot and prints how long each survived. Returns the process exit code: 0 after a
// complete run, 1 when --check finds a broken invariant, 2 on bad arguments, an unreadable or
// malformed script, or unusable data.
int RunSim(const std::vector<std::string>& args);

}  // namespace twintilt
