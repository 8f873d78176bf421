#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace twintilt::testing {

// An X server for window tests and benchmarks: our own Xvfb on a free display when Xvfb is installed, else
// the DISPLAY the tests were started with. `display` is empty (and `whyNot` says why) when neither is there.
// The Xvfb started here is stopped when the test program ends.
class XServer {
public:
    static XServer& Shared() {
        static XServer server;
        return server;
    }

    std::string display;
    std::string whyNot;

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    XServer() {
        const std::string xvfb = FindProgram("Xvfb");
        if (!xvfb.empty() && Start(xvfb)) return;
        if (const char* existing = std::getenv("DISPLAY"); existing && *existing) {
            display = existing;
            return;
        }
        if (whyNot.empty()) whyNot = "no X server: Xvfb is not installed and DISPLAY is not set";
    }

    static std::string FindProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path ? path : "/usr/bin:/bin");
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        return {};
    }

    // Xvfb picks a free display itself and writes its number to the pipe we give it.
    bool Start(const std::string& program) {
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0) return false;
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        pid = fork();
        if (pid == 0) {
            close(ends[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ends[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number;
        pollfd waiting{ends[0], POLLIN, 0};
        while (pid > 0 && poll(&waiting, 1, 20000) > 0) {
            char c = 0;
            if (read(ends[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(ends[0]);
        if (number.empty()) {
            whyNot = "Xvfb did not start";
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            pid = -1;
            return false;
        }
        display = ":" + number;
        return true;
    }

    pid_t pid = -1;
};

}  // namespace twintilt::testing
