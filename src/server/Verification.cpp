/*
 * Decides whether a submitted replay earns a time. ReplayProblem is the light check, which decodes
 * the bytes and counts frames without playing them. Verify repeats those checks, compares the
 * replay with its run and the server's rules, and only then pays for the re-run. The first failed
 * check ends it with a reason and no time.
 */
#include "server/Verification.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "replay/ReplayFile.h"
#include "replay/ReplayFrames.h"
#include "replay/ReplayPlayback.h"

namespace twintilt::server {

namespace {

// The network's delay between the server issuing a run and the game starting it, and between the
// game's last frame and the submission arriving, gives a real run this much over the server's clock.
constexpr double kClockSlackSeconds = 2.0;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::optional<double> SessionSeconds(const Replay& replay, std::string& error) {
    ReplayFrameReader reader({reinterpret_cast<const char*>(replay.frames.data()), replay.frames.size()});
    ReplayFrame frame;
    double total = 0;
    while (reader.Next(frame, error)) total += frame.frameTime;
    if (!error.empty()) return std::nullopt;
    return total;
}

}  // namespace

std::optional<std::string> ReplayProblem(std::string_view bytes) {
    std::string error;
    const std::optional<Replay> replay = Replay::Decode(bytes, error);
    if (!replay) return error;
    // The limit itself is allowed: 432,000 frames pass and 432,001 do not.
    if (replay->frameCount > kMostFrames) {
        return "the replay has " + std::to_string(replay->frameCount) + " frames, more than the " +
               std::to_string(kMostFrames) + " a run may have";
    }
    return std::nullopt;
}

Verdict Verify(const ClaimedSubmission& claimed, const VerificationRules& rules) {
    std::string error;
    const std::optional<Replay> replay = Replay::Decode(claimed.replay, error);
    if (!replay) return {std::nullopt, error};
    if (replay->seed != claimed.run.seed) {
        return {std::nullopt, "the replay's seed " + std::to_string(replay->seed) + " is not its run's (" +
                                  std::to_string(claimed.run.seed) + ")"};
    }
    if (replay->gameVersion != rules.gameVersion) {
        return {std::nullopt, "the replay was recorded by game version " + replay->gameVersion +
                                  ", the server runs " + rules.gameVersion};
    }
    if (replay->dataFingerprint != rules.dataFingerprint) {
        return {std::nullopt, "the replay was played with other game data than the server's"};
    }
    if (replay->frameCount > kMostFrames) {
        return {std::nullopt, "the replay has more than " + std::to_string(kMostFrames) + " frames"};
    }
    // Summed before the re-run, so an overlong session is refused without playing it.
    const std::optional<double> session = SessionSeconds(*replay, error);
    if (!session) return {std::nullopt, "damaged replay (" + error + ")"};
    if (*session > kMostSessionSeconds) {
        return {std::nullopt,
                "the replay lasts " + Seconds(*session) + ", more than the two hours a run may"};
    }

    std::optional<std::int64_t> measured;
    try {
        measured = PlayBack(*replay, rules.dataDirectory, error);
    } catch (const std::exception& failure) {
        // An exception leaves `measured` empty, so a re-run that throws becomes a refusal with
        // this reason rather than ending the worker.
        error = std::string("the re-run failed: ") + failure.what();
    }
    if (!measured) return {std::nullopt, error};
    if (*measured < 0) return {std::nullopt, "the re-run measured a negative time"};
    if (rules.clockCheck) {
        const double passed =
            static_cast<double>(claimed.submission.submittedAtMs - claimed.run.issuedAtMs) / 1000.0;
        const double survived = static_cast<double>(*measured) / 100.0;
        // Issue times are in milliseconds and the measured time in hundredths of a second. With
        // 120,000 ms between issue and submission, 12,345 cs is 123.45 s, more than 122 s, and is
        // refused; 12,150 cs passes. Submitting late is never a reason to refuse here.
        if (survived > passed + kClockSlackSeconds) {
            return {std::nullopt, "the run survived " + Seconds(survived) + " but only " + Seconds(passed) +
                                      " passed between its start and its submission"};
        }
    }
    return {measured, ""};
}

}  // namespace twintilt::server
