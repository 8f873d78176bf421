/*
 * Measures whether the game's difficulty suits a human-like player by playing fifty seeds and
 * checking the spread of the results. Five threads each run the program on ten consecutive seeds
 * and store its output. Once all have joined, ReadRuns parses the texts into one map by seed, and
 * Quantile and a count per 15 s window condense it. Limits apply to the first enemy shot, the
 * median, the 10th percentile and the deaths in a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "SimRun.h"

namespace twintilt::testing {
namespace {

struct HumanRun {
    double seconds = 0.0;
    bool ended = false;
    double firstEnemyShot = -1.0;  // session seconds; -1 when none came
};

// Seed lines of `twintilt sim --autoplay --runs N --stats`.
std::map<int, HumanRun> ReadRuns(const std::string& output) {
    std::map<int, HumanRun> runs;
    const std::regex pattern(
        R"(seed (\d+): ([0-9.]+) s( \([^)]*\))?; (first enemy shot at ([0-9.]+) s|no enemy shot))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), pattern); it != std::sregex_iterator();
         ++it) {
        HumanRun run;
        run.seconds = std::stod((*it)[2]);
        run.ended = !(*it)[3].matched;
        // Group 5 exists just in the first alternative; a "no enemy shot" line leaves the -1,
        // which the test's lower bound of 0 then rejects.
        if ((*it)[5].matched) run.firstEnemyShot = std::stod((*it)[5]);
        runs[std::stoi((*it)[1])] = run;
    }
    return runs;
}

// Interpolates between sorted neighbours. For 50 values and 0.1 the position is 4.9, so the result
// lies nine tenths of the way from the fifth to the sixth value. The list must not be empty.
double Quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

// The game's data is tuned so that a person (the autopilot within human limits) finds the game
// neither empty nor unfair. Seeds 1 to 50, played in a few processes at once.
TEST(Pacing, AHumanOverFiftySeedsMeetsThePacingTargets) {
    constexpr int kSeeds = 50;
    constexpr int kProcesses = 5;
    std::vector<std::unique_ptr<ScratchFolder>> scratch;
    std::vector<SimRun> results(kProcesses);
    std::vector<std::thread> workers;
    for (int p = 0; p < kProcesses; ++p) {
        scratch.push_back(std::make_unique<ScratchFolder>("pacing" + std::to_string(p)));
        workers.emplace_back([&, p] {
            std::ofstream(*scratch[p] / "settings") << "tutorialDone=1\n";
            // Processes start at seeds 1, 11, 21, 31 and 41 and play ten each.
            const int first = 1 + p * kSeeds / kProcesses;
            results[p] = RunProgram(*scratch[p], "--autoplay --human --stats --settings " +
                                                     Quote((*scratch[p] / "settings").string()) + " --seed " +
                                                     std::to_string(first) + " --runs " +
                                                     std::to_string(kSeeds / kProcesses));
        });
    }
    // Joined before any ASSERT, which may return early: destroying a thread still joinable ends
    // the program.
    for (std::thread& worker : workers) worker.join();

    std::map<int, HumanRun> runs;
    for (const SimRun& result : results) {
        ASSERT_EQ(result.exitCode, 0) << result.output;
        runs.merge(ReadRuns(result.output));
    }
    // merge keeps the first entry of a repeated seed, so 50 entries mean 50 different seeds
    // arrived.
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kSeeds));
    std::vector<double> times;
    std::map<int, int> deathsPerWindow;
    for (const auto& [seed, run] : runs) {
        EXPECT_TRUE(run.ended) << "seed " << seed << " outlived the ten minutes";
        EXPECT_GE(run.firstEnemyShot, 0.0) << "seed " << seed << ": no enemy ever fired";
        EXPECT_LE(run.firstEnemyShot, 10.0) << "seed " << seed << ": the first enemy shot came late";
        times.push_back(run.seconds);
        // A run of 47.3 s counts in window 3, from 45 to 60 s.
        ++deathsPerWindow[static_cast<int>(std::floor(run.seconds / 15.0))];
    }
    const double median = Quantile(times, 0.5);
    EXPECT_GE(median, 60.0);
    EXPECT_LE(median, 120.0);
    EXPECT_GE(Quantile(times, 0.1), 25.0);
    for (const auto& [window, deaths] : deathsPerWindow) {
        EXPECT_LE(deaths, kSeeds / 4)
            << "deaths between " << window * 15 << " and " << (window + 1) * 15 << " s";
    }
}

}  // namespace
}  // namespace twintilt::testing
