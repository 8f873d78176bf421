#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "monitor/SessionRecorder.h"

namespace twintilt {

// How one autoplay run went.
struct Survival {
    std::uint64_t seed = 0;
    float seconds = 0.0f;  // session time at the first game over, or when the run stopped
    bool ended = false;    // the session ended in a game over
    bool reachedSession = false;
    std::optional<float> firstEnemyShot;  // session time
    std::vector<SessionWindow> windows;   // per SessionRecorder::kWindow of session time
};

// The value below which `fraction` of the sorted values lie, interpolated between neighbours;
// `sorted` is not empty.
[[nodiscard]] double Percentile(const std::vector<float>& sorted, double fraction);

// `twintilt sim --autoplay --runs N`: a line per seed, then the spread of times survived (min,
// 10th percentile, median, 90th percentile, max, mean); with `stats`, also when the first enemy
// shot came and, per window of session time, the mean enemies alive, enemy shots per minute, hits
// taken and kills per window of play, and the share of the deaths. `runs` is not empty.
void PrintSurvival(std::FILE* out, const std::vector<Survival>& runs, bool stats);

}  // namespace twintilt
