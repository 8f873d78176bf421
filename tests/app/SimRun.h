#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace twintilt::testing {

// Runs the real `twintilt sim` on a scenario script and reads back its trace.
struct SimRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string output;  // standard output and error

    [[nodiscard]] std::vector<nlohmann::json> OfType(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : trace) {
            if (line["type"] == type) found.push_back(line);
        }
        return found;
    }
    [[nodiscard]] std::vector<nlohmann::json> Game(const std::string& event) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : OfType("game")) {
            if (line["event"] == event) found.push_back(line);
        }
        return found;
    }
    [[nodiscard]] std::vector<std::string> States() const {
        std::vector<std::string> states;
        for (const auto& line : OfType("state")) states.push_back(line["state"]);
        return states;
    }
    [[nodiscard]] nlohmann::json Summary() const {
        const auto lines = OfType("summary");
        return lines.empty() ? nlohmann::json() : lines.back();
    }
    // Log lines of warning or error level.
    [[nodiscard]] std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (const auto& line : OfType("log")) {
            if (line["level"] != "info") problems.push_back(line["text"]);
        }
        return problems;
    }
};

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Runs `twintilt` with the arguments as given (a subcommand first), keeping its exit code and
// output only.
inline SimRun RunTwintilt(const ScratchFolder& scratch, const std::string& arguments) {
    const std::string output = (scratch / "output.txt").string();
    const std::string command = Quote(TWINTILT_PROGRAM) + " " + arguments + " > " + Quote(output) + " 2>&1";
    SimRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream text(output);
    run.output.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    return run;
}

// Runs `twintilt sim` with the arguments as given, keeping its exit code and output only.
inline SimRun RunProgram(const ScratchFolder& scratch, const std::string& arguments) {
    return RunTwintilt(scratch, "sim " + arguments);
}

inline SimRun RunSimulation(const ScratchFolder& scratch, const std::string& arguments) {
    const std::string trace = (scratch / "trace.jsonl").string();
    SimRun run = RunProgram(scratch, "--trace " + Quote(trace) + " " + arguments);
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
}

inline std::string Scenario(const std::string& name) {
    return std::string(TWINTILT_SCENARIO_DIR) + "/" + name;
}

}  // namespace twintilt::testing
