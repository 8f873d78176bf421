/*
 * Runs as either the replay server or one of its worker processes, depending on the parsed command
 * line. The path of the running executable supplies the default database location and the program
 * to start as a worker. Server mode settles its signal handling first, then builds the server and
 * blocks in Serve until a stop signal or an exception.
 */
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "replay/DataFingerprint.h"
#include "replay/ReplayFile.h"
#include "server/CommandLine.h"
#include "server/Log.h"
#include "server/Server.h"
#include "server/Worker.h"

using namespace twintilt;
using namespace twintilt::server;

namespace {

int RunWorkerProcess(const ServerOptions& options) {
    // The database path arrives through the environment, not the options, so a worker started by
    // hand without it ends here with code 2.
    const char* database = std::getenv(kDatabaseVariable);
    if (!database) {
        std::fprintf(stderr, "twintilt-server: --worker is started by the server only (%s is not set)\n",
                     kDatabaseVariable);
        return 2;
    }
    std::string error;
    const auto fingerprint = DataFingerprint(options.dataDirectory, error);
    if (!fingerprint) {
        Log("worker cannot read the game data: " + error);
        return 1;
    }
    return RunWorker(database,
                     {options.dataDirectory, *fingerprint, Replay::ThisBuild(), options.clockCheck});
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    ServerOptions defaults;
    defaults.database = (program.parent_path() / "twintilt-server.sqlite3").string();
    defaults.dataDirectory = TWINTILT_SOURCE_DATA_DIR;
    defaults.workerProgram = program;
    std::string error;
    const auto line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), defaults, error);
    if (!line) {
        std::fprintf(stderr, "twintilt-server: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (line->worker) return RunWorkerProcess(line->server);

    // Stop on SIGINT or SIGTERM: one thread waits for them, the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This has to come before the Server is built: new threads inherit the mask, and sigwait needs
    // the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Server server(line->server);
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            Log("stopping");
            server.Stop();
        });
        stopper.detach();
        std::printf("twintilt-server listening on http://%s:%d/\n", line->server.host.c_str(), server.Port());
        // Output to a pipe is buffered, and Serve blocks, so without the flush a parent process
        // might not see the address.
        std::fflush(stdout);
        server.Serve();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "twintilt-server: %s\n", failure.what());
        return 1;
    }
    return 0;
}
