/*
 * Keeps a fixed number of worker processes running. The constructor spawns them and then starts
 * the watcher thread, which reaps those that end, requeues their submissions and spawns
 * replacements. The destructor joins that thread first, so nothing is respawned while it stops the
 * workers. Until then the pid list is shared under the mutex; an entry of -1 marks a slot whose
 * replacement failed.
 */
#include "server/WorkerPool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "server/Log.h"
#include "server/Sql.h"
#include "server/Worker.h"

extern char** environ;

namespace twintilt::server {

WorkerPool::WorkerPool(Options chosen, Storage& store) : options(std::move(chosen)), storage(store) {
    try {
        for (int i = 0; i < options.count; ++i) workers.push_back(Spawn());
    } catch (...) {
        // The destructor does not run when the constructor throws, so the workers already started
        // are stopped and reaped here.
        for (const pid_t pid : workers) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        throw;
    }
    watcher = std::thread([this] { Watch(); });
}

WorkerPool::~WorkerPool() {
    stopping = true;
    watcher.join();
    // Empty slots must go before the signals: kill with -1 would reach every process the server
    // may signal.
    std::erase_if(workers, [](pid_t pid) { return pid <= 0; });
    for (const pid_t pid : workers) kill(pid, SIGTERM);
    for (const pid_t pid : workers) {
        // A worker finishes the re-run it is in; one that hangs is not waited for forever.
        int waited = 0;
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            // 200 checks 50 ms apart give a worker about ten seconds. All were signalled
            // beforehand, so they wind down side by side while this loop waits on one.
            if (++waited == 200) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            usleep(50'000);
        }
        try {
            // Comes after the process is gone, so it cannot still be working on what goes back in
            // the queue.
            storage.Requeue(pid);
        } catch (const SqlError& failure) {
            Log(std::string("cannot put back worker's submissions: ") + failure.what());
        }
    }
}

std::vector<pid_t> WorkerPool::Workers() {
    const std::lock_guard lock(mutex);
    return workers;
}

pid_t WorkerPool::Spawn() {
    std::vector<std::string> arguments{options.program.string(), "--worker", "--data",
                                       options.dataDirectory.string()};
    if (!options.clockCheck) arguments.emplace_back("--skip-clock-check");
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must not grow or change from here
    // until the spawn; `variables` and `envp` below work the same way.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        // An inherited value is dropped so that the variable appears once. The "=" keeps other
        // variables whose names merely begin alike.
        if (!std::string_view(*variable).starts_with(std::string(kDatabaseVariable) + "=")) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(std::string(kDatabaseVariable) + "=" + options.database);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The server may block or catch signals for itself; a worker starts with none of that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failure =
        posix_spawn(&pid, options.program.c_str(), nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        // posix_spawn returns its error number instead of setting errno.
        throw std::runtime_error("cannot start a worker " + options.program.string() + ": " +
                                 std::strerror(failure));
    }
    Log("started worker " + std::to_string(pid));
    return pid;
}

void WorkerPool::Watch() {
    while (!stopping) {
        usleep(100'000);
        const std::lock_guard lock(mutex);
        for (pid_t& pid : workers) {
            int status = 0;
            if (pid > 0) {
                // WNOHANG makes this answer 0 while the worker runs, so one busy worker does not
                // hold up the round.
                if (waitpid(pid, &status, WNOHANG) != pid) continue;
                Log("worker " + std::to_string(pid) + " ended (status " + std::to_string(status) +
                    "); replacing it");
            }
            try {
                // Requeued before the spawn: the pid is already reaped, so a new worker could be
                // given the same number, and its own claims must not be taken back.
                if (pid > 0) storage.Requeue(pid);
                pid = Spawn();
            } catch (const std::exception& failure) {
                // Tried again on the next round.
                Log(std::string("cannot replace the worker: ") + failure.what());
                pid = -1;
            }
        }
    }
}

}  // namespace twintilt::server
