#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/Storage.h"

namespace twintilt::server {

// A re-run's bounds: two hours of session time, or 432,000 frames; a longer replay is refused.
inline constexpr std::uint32_t kMostFrames = 432'000;
inline constexpr double kMostSessionSeconds = 2 * 60 * 60;

struct VerificationRules {
    std::filesystem::path dataDirectory;
    std::uint64_t dataFingerprint = 0;  // of dataDirectory
    std::string gameVersion;            // what replays must have been recorded by
    // Off only in tests, whose recorded runs play faster than real time.
    bool clockCheck = true;
};

struct Verdict {
    std::optional<std::int64_t> timeCs;  // the time the re-run measured, when verified
    std::string reason;                  // why it was refused
};

// Nothing when the bytes are a replay the server can queue, otherwise what is wrong with them.
[[nodiscard]] std::optional<std::string> ReplayProblem(std::string_view bytes);

// Checks the replay against its run and re-runs it; the time is the re-run's, never the one the
// replay claims. Runs the game in this process: one at a time, the game has class-wide state.
[[nodiscard]] Verdict Verify(const ClaimedSubmission& claimed, const VerificationRules& rules);

}  // namespace twintilt::server
