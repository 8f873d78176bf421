#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace twintilt {

struct Replay;

// Re-runs a replay headless, as the window ran it, on the game data in `dataDirectory`, and
// answers the score its session reported (hundredths of a second), or nothing with `error` set
// when the data is unusable, the replay is damaged or the session never reported a score.
[[nodiscard]] std::optional<std::int64_t> PlayBack(const Replay& replay,
                                                   const std::filesystem::path& dataDirectory,
                                                   std::string& error);

}  // namespace twintilt
