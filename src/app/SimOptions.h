#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/HumanModel.h"
#include "backends/headless/HeadlessGameServices.h"

namespace twintilt {

// The command line of `twintilt sim`. Parsing never throws: a bad argument gives an error that
// names it.
struct SimOptions {
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    long frames = 36000;
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::string settingsFile;  // empty: fresh settings kept in memory
    std::string scriptFile;
    std::string traceFile;  // empty: no trace; "-": standard output
    HeadlessGameServices::Answer signIn = HeadlessGameServices::Answer::Success;
    HeadlessGameServices::Answer report = HeadlessGameServices::Answer::Success;
    std::optional<bool> tutorial;  // overrides the scene's doTutorial when set
    std::string dataDirectory;     // empty: found next to the program
    std::string server;            // the online server's origin; empty: the scripted services alone
    bool autoplay = false;         // the autopilot plays, retrying after each game over
    int runs = 0;                  // with autoplay: seeds played, each to its first game over; 0: one run
    bool randomInput = false;      // spells of random play between spells of the autopilot's
    bool check = false;            // the game's invariants checked after every frame
    bool daily = false;            // with autoplay: the daily run instead of start
    // The device's calendar day (--daily-date), so a daily run's seed does not depend on today.
    std::optional<std::chrono::sys_days> dailyDate;
    bool help = false;

    // With autoplay: the autopilot plays within a person's limits.
    std::optional<HumanLimits> human;
    // With runs: when the first enemy shot came, and what happened per 15 s of session.
    bool stats = false;

    [[nodiscard]] static std::optional<SimOptions> Parse(const std::vector<std::string>& args,
                                                         std::string& error);
    [[nodiscard]] static const char* Usage();
};

}  // namespace twintilt
