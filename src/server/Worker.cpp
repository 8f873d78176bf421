/*
 * Runs the worker's loop: claim a submission, verify it, record the verdict, log it. The stop flag
 * and the parent's pid are looked at only between submissions, so a re-run under way is finished
 * and recorded first. An exception that reaches the loop ends the process with status 1.
 */
#include "server/Worker.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <exception>
#include <thread>

#include "server/Clock.h"
#include "server/Log.h"
#include "server/Sql.h"

namespace twintilt::server {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// Only sets a flag, as little else is allowed in a signal handler.
void RequestStop(int) { stopRequested = 1; }

}  // namespace

int RunWorker(const std::string& database, const VerificationRules& rules) {
    // Remembered before prctl: if the server dies before the death signal is set up, none arrives,
    // but the changed parent pid still ends the loop.
    const pid_t server = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, SIG_IGN);  // the server stops its workers itself, after its own requests
    try {
        const std::unique_ptr<Storage> storage = OpenStorage(database);
        // Claims are made under the pid, the same number WorkerPool passes to Requeue when this
        // process ends.
        const std::int64_t self = getpid();
        while (!stopRequested && getppid() == server) {
            std::optional<ClaimedSubmission> claimed = storage->ClaimNext(self, NowMs());
            if (!claimed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            const Verdict verdict = Verify(*claimed, rules);
            storage->Finish(*claimed, verdict.timeCs, verdict.reason, NowMs());
            if (verdict.timeCs) {
                Log("submission " + std::to_string(claimed->submission.id) +
                    " verified: " + std::to_string(*verdict.timeCs) + " cs");
            } else {
                Log("submission " + std::to_string(claimed->submission.id) + " refused: " + verdict.reason);
            }
        }
    } catch (const std::exception& failure) {
        Log(std::string("worker stopped: ") + failure.what());
        return 1;
    }
    return 0;
}

}  // namespace twintilt::server
