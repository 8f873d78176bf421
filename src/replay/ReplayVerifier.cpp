/*
 * Starts a child process for each replay handed to Verify and keeps its process id until Reap
 * finds that it has ended. Neither call waits for a child, so Reap has to be called again from
 * time to time to clear finished ones. Failures to start are reported through the warning sink and
 * leave nothing to reap.
 */
#include "replay/ReplayVerifier.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

extern char** environ;

namespace twintilt {

ReplayVerifier::ReplayVerifier(std::filesystem::path dataDirectory, std::filesystem::path leaderboard,
                               WarningSink warn)
    : data(std::move(dataDirectory)), database(std::move(leaderboard)), warning(std::move(warn)) {}

void ReplayVerifier::Verify(const std::filesystem::path& replay) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        warning("cannot verify " + replay.string() + ": the game cannot find its own program");
        return;
    }
    // Paths go to the child as separate arguments, never through a shell.
    std::vector<std::string> args = {"twintilt",    "replay",        replay.string(),  "--data",
                                     data.string(), "--leaderboard", database.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so `args` must stay unchanged until
    // posix_spawn returns; the null ends the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        warning("cannot verify " + replay.string() + ": " + std::strerror(spawned));
        return;
    }
    running.push_back(child);
}

void ReplayVerifier::Reap() {
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t child) {
                                     // WNOHANG gives 0 while the child still runs, which keeps it
                                     // listed. ECHILD means there is no such child left to wait
                                     // for, so its id is dropped instead of being asked about
                                     // forever.
                                     const pid_t done = waitpid(child, nullptr, WNOHANG);
                                     return done == child || (done < 0 && errno == ECHILD);
                                 }),
                  running.end());
}

}  // namespace twintilt
