/*
 * Turns the results of a batch of simulated runs into a text report. PrintSurvival writes a line
 * per run while it collects the times, then a summary line from its own sorted copy, and goes on
 * to the first-shot line and the window table only when stats is set. Percentile expects ascending
 * values, so its callers sort first. The runs themselves are only read and keep their order.
 */
#include "monitor/SurvivalReport.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

namespace {

void PrintSeedLine(std::FILE* out, const Survival& run, bool stats) {
    std::fprintf(out, "seed %llu: %.2f s%s", static_cast<unsigned long long>(run.seed),
                 static_cast<double>(run.seconds),
                 run.ended            ? ""
                 : run.reachedSession ? " (alive at the frame limit)"
                                      : " (no session reached)");
    if (stats && run.firstEnemyShot) {
        std::fprintf(out, "; first enemy shot at %.2f s", static_cast<double>(*run.firstEnemyShot));
    } else if (stats) {
        std::fprintf(out, "; no enemy shot");
    }
    std::fprintf(out, "\n");
}

void PrintFirstShots(std::FILE* out, const std::vector<Survival>& runs) {
    std::vector<float> firsts;
    for (const Survival& run : runs) {
        // Runs without a shot are left out rather than counted as zero, so they cannot pull the
        // median down.
        if (run.firstEnemyShot) firsts.push_back(*run.firstEnemyShot);
    }
    if (firsts.empty()) {
        std::fprintf(out, "first enemy shot: none in any run\n");
        return;
    }
    std::sort(firsts.begin(), firsts.end());
    std::fprintf(out, "first enemy shot: median %.2f s, latest %.2f s; runs without one: %zu\n",
                 Percentile(firsts, 0.5), static_cast<double>(firsts.back()), runs.size() - firsts.size());
}

void PrintWindows(std::FILE* out, const std::vector<Survival>& runs) {
    std::size_t count = 0;
    std::size_t deaths = 0;
    for (const Survival& run : runs) {
        // Runs last for different times, so the longest one sets the number of rows.
        count = std::max(count, run.windows.size());
        deaths += run.ended ? 1 : 0;
    }
    std::fprintf(out,
                 "per %.0f s of session (means over the runs that played in it; per window of play):\n"
                 "  window      runs  enemies  shots/min  hits  kills  deaths\n",
                 static_cast<double>(SessionRecorder::kWindow));
    const double window = SessionRecorder::kWindow;
    for (std::size_t i = 0; i < count; ++i) {
        SessionWindow sum;
        int runsIn = 0;
        int deathsIn = 0;
        for (const Survival& run : runs) {
            // Tested before the skip below, so a death still counts where its run has no play in
            // that window. With a window of 30 s, a death at 65 s gives floor(2.17), row 2; one at
            // exactly 60 s also falls in row 2.
            if (run.ended && std::floor(run.seconds / window) == static_cast<double>(i)) ++deathsIn;
            if (i >= run.windows.size() || run.windows[i].played <= 0.0) continue;
            const SessionWindow& w = run.windows[i];
            ++runsIn;
            sum.played += w.played;
            sum.enemyTime += w.enemyTime;
            sum.enemyShots += w.enemyShots;
            sum.hitsTaken += w.hitsTaken;
            sum.kills += w.kills;
        }
        // Counts that land on a window of no play (a death on its first frame) are kept with it.
        const double played = std::max(sum.played, 1e-9);
        // Dividing by the time played makes short stays comparable: 2 hits in 15 s of play show as
        // 4.00 for a 30 s window. Deaths are a share of all deaths instead, zero when no run ended
        // in one.
        std::fprintf(out, "  %4.0f-%-4.0f s %5d  %7.2f  %9.1f  %4.2f  %5.2f  %5.1f %%\n",
                     window * static_cast<double>(i), window * static_cast<double>(i + 1), runsIn,
                     sum.enemyTime / played, sum.enemyShots / played * 60.0, sum.hitsTaken / played * window,
                     sum.kills / played * window,
                     deaths > 0 ? 100.0 * deathsIn / static_cast<double>(deaths) : 0.0);
    }
}

}  // namespace

// Four values at 0.5 give position 1.5, so the result is halfway between the second and third. An
// empty vector would wrap size() - 1 to a huge index.
double Percentile(const std::vector<float>& sorted, double fraction) {
    const double position = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At fraction 1 the position is the last index, which has no neighbour above it.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = position - static_cast<double>(below);
    return static_cast<double>(sorted[below]) * (1.0 - share) + static_cast<double>(sorted[above]) * share;
}

void PrintSurvival(std::FILE* out, const std::vector<Survival>& runs, bool stats) {
    std::vector<float> times;
    double sum = 0.0;
    for (const Survival& run : runs) {
        PrintSeedLine(out, run, stats);
        times.push_back(run.seconds);
        sum += run.seconds;
    }
    std::sort(times.begin(), times.end());
    std::fprintf(out,
                 "twintilt sim: %zu autoplay runs, seeds %llu to %llu; time survived: min %.2f s, "
                 "10th percentile %.2f s, median %.2f s, 90th percentile %.2f s, max %.2f s, mean %.2f s\n",
                 times.size(), static_cast<unsigned long long>(runs.front().seed),
                 static_cast<unsigned long long>(runs.back().seed), static_cast<double>(times.front()),
                 Percentile(times, 0.1), Percentile(times, 0.5), Percentile(times, 0.9),
                 static_cast<double>(times.back()), sum / static_cast<double>(times.size()));
    if (!stats) return;
    PrintFirstShots(out, runs);
    PrintWindows(out, runs);
}

}  // namespace twintilt
