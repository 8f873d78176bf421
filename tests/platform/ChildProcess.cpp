/*
 * Forks the test program, runs the body in the child and brings its report back through a pipe and
 * its number back as the exit code. Running, Wait and Kill all end in Reap, which collects the
 * child once, drains the pipe and marks the object as ended.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace twintilt {

ChildProcess::ChildProcess(const Body& body) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        std::perror("pipe");
        // With exitCode still -1, Wait then returns -1 at once.
        ended = true;
        return;
    }
    std::fflush(nullptr);  // so that buffered test output is not printed twice
    pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        std::string childReport;
        const int code = body(childReport);
        std::string_view rest = childReport;
        // write may take just part of the text, so the loop goes on with the rest.
        while (!rest.empty()) {
            const ssize_t count = ::write(ends[1], rest.data(), rest.size());
            if (count <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(count));
        }
        ::_exit(code);  // no test teardown in the copy
    }
    ::close(ends[1]);
    if (pid < 0) {
        std::perror("fork");
        ::close(ends[0]);
        ended = true;
        return;
    }
    reportPipe = ends[0];
}

ChildProcess::~ChildProcess() {
    Kill();
    if (reportPipe >= 0) ::close(reportPipe);
}

bool ChildProcess::Running() {
    Reap(WNOHANG);
    return !ended;
}

int ChildProcess::Wait() {
    Reap(0);
    return exitCode;
}

void ChildProcess::Kill() {
    // Once reaped, the pid may belong to another process and must not be signalled.
    if (ended) return;
    ::kill(pid, SIGKILL);
    Reap(0);
}

void ChildProcess::Reap(int options) {
    if (ended) return;
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(pid, &status, options);
    } while (reaped < 0 && errno == EINTR);
    // Zero comes back under WNOHANG while the child still runs.
    if (reaped == 0) return;
    ended = true;
    exitCode = reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(reportPipe, buffer, sizeof buffer)) > 0) report.append(buffer, count);
    ::close(reportPipe);
    reportPipe = -1;
}

}  // namespace twintilt
