#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace twintilt::testing {

// Runs the real program's window in a child process (so SDL, GL and their leftovers stay out of
// the test program, and the replays it keeps are verified by the program itself) on the given X
// display, with software GL and no sound; with no display given it runs as on a machine without
// any. A run taking longer than `timeoutSeconds` is killed and
// reports exit code -1.
struct WindowRun {
    int exitCode = -1;
    std::string errors;  // what the command wrote to standard error

    static WindowRun Start(const std::vector<std::string>& args, const std::string& display,
                           const std::string& errorFile, int timeoutSeconds = 300) {
        WindowRun run;
        const pid_t child = fork();
        if (child == 0) {
            if (display.empty()) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            } else {
                setenv("DISPLAY", display.c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
            }
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The system's GL and D-Bus libraries keep allocations until exit, which the leak
            // checker would call leaks; the headless suites check the game's own code for them.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
            const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errors, STDERR_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            std::vector<std::string> command = {TWINTILT_PROGRAM};
            command.insert(command.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& arg : command) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(TWINTILT_PROGRAM, argv.data());
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errorFile);
        std::stringstream text;
        text << in.rdbuf();
        run.errors = text.str();
        return run;
    }
};

}  // namespace twintilt::testing
