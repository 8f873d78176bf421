#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace twintilt {

// Runs `body` in a forked copy of the test program: a real second process with its own files and
// locks. What the body puts in `report` (a few kilobytes at most: the pipe is read once the child
// ends) and the number it returns come back to the parent; test assertions in the body would be
// lost. A child still running when the object goes is killed.
class ChildProcess {
public:
    using Body = std::function<int(std::string& report)>;

    explicit ChildProcess(const Body& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool Running();
    // Waits for the end; the body's number, or -1 after a crash or a kill.
    int Wait();
    void Kill();
    [[nodiscard]] const std::string& Report() const { return report; }

private:
    void Reap(int options);

    pid_t pid = -1;
    int reportPipe = -1;
    bool ended = false;
    int exitCode = -1;
    std::string report;
};

}  // namespace twintilt
