/*
 * Re-runs a recorded session from the command line and compares its time with the recorded score.
 * RunReplay parses the arguments, then checks the leaderboard path, the replay, the game version
 * and the data fingerprint before it plays anything back, so a mismatch there is reported as bad
 * input and not as a differing time. Only an equal score goes on to MarkVerified, whose outcome
 * does not change the exit code.
 */
#include "app/replay/ReplayCommand.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/DataLocator.h"
#include "app/DesktopPaths.h"
#include "app/ErrorQuote.h"
#include "app/replay/DataFingerprint.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayback.h"
#include "platform/ScoreText.h"
#if !defined(__EMSCRIPTEN__)
#include "backends/sdl/SqliteLeaderboard.h"
#endif

namespace twintilt {

namespace {

// Separate from kBadInput so a script can tell a re-run that finished with another time from one
// that could not be judged.
constexpr int kTimesDiffer = 1;
constexpr int kBadInput = 2;

constexpr const char* kUsage =
    "usage: twintilt replay FILE [--data DIR] [--leaderboard FILE]\n"
    "  re-runs a recorded session headless and prints the time survived; when it equals the\n"
    "  recorded score, the run's leaderboard entry is marked verified\n"
    "  --data DIR          the game's data folder\n"
    "  --leaderboard FILE  the leaderboard to mark (default: $XDG_DATA_HOME/twintilt/leaderboard.sqlite3)\n";

int Fail(const std::string& message) {
    std::cerr << "twintilt replay: " << message << "\n";
    return kBadInput;
}

struct ReplayOptions {
    std::string file;
    std::string dataDirectory;
    std::string leaderboard;
    bool help = false;
};

// Reads the arguments left to right. `--help` does not stop the loop, so a bad argument after it
// is still an error, and a repeated option keeps its last value: `--data a --data b` leaves b.
std::optional<ReplayOptions> Parse(const std::vector<std::string>& args, std::string& error) {
    ReplayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data" || arg == "--leaderboard") {
            // The next argument becomes the value whatever it looks like, so `--data --help` names
            // a folder called `--help`; only a missing one is refused.
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            (arg == "--data" ? options.dataDirectory : options.leaderboard) = args[++i];
        } else if (arg.starts_with("-")) {
            error = "unknown option " + QuoteForError(arg);
            return std::nullopt;
        } else if (!options.file.empty()) {
            error = "one replay file at a time (got " + QuoteForError(options.file) + " and " +
                    QuoteForError(arg) + ")";
            return std::nullopt;
        } else {
            options.file = arg;
        }
    }
    // Checked after the loop because the file may stand anywhere among the options, and a plain
    // `--help` needs none.
    if (options.file.empty() && !options.help) {
        error = "which replay? give its file";
        return std::nullopt;
    }
    return options;
}

#if !defined(__EMSCRIPTEN__)
// Not on a frame loop: a lock another program holds for a while is waited out.
constexpr std::chrono::seconds kLockPatience{5};

// The leaderboard file to mark: the one asked for, else the player's own when there is one.
std::optional<std::filesystem::path> LeaderboardToMark(const ReplayOptions& options) {
    // A path given by the user is not tested here, since RunReplay has already refused one that is
    // not a regular file.
    if (!options.leaderboard.empty()) return std::filesystem::path(options.leaderboard);
    std::string unused;
    const auto file = DesktopPaths::LeaderboardFile(unused);
    std::error_code failure;
    // The error_code overload makes a failed lookup count as "not there" instead of throwing; a
    // player without a leaderboard simply has nothing to mark.
    if (!file || !std::filesystem::exists(*file, failure)) return std::nullopt;
    return file;
}

// Best effort: with no database to mark, or one that does not open, it returns quietly and the
// replay still counts as verified.
void MarkVerified(const ReplayOptions& options, const std::filesystem::path& replayFile, std::int64_t score) {
    const auto database = LeaderboardToMark(options);
    if (!database) return;
    SqliteLeaderboard leaderboard(
        [](const std::string& warning) { std::cerr << "twintilt replay: warning: " << warning << "\n"; }, {},
        kLockPatience);
    if (!leaderboard.Open(*database, SqliteLeaderboard::OpenMode::ExistingOnly)) return;
    if (leaderboard.MarkVerified(replayFile.string(), score))
        std::cout << "its leaderboard entry is marked verified\n";
}
#endif

}  // namespace

int RunReplay(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<ReplayOptions> parsed = Parse(args, error);
    if (!parsed) return Fail(error + "\n" + kUsage);
    const ReplayOptions& options = *parsed;
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
#if defined(__EMSCRIPTEN__)
    // The browser build's command line keeps no leaderboard file.
    if (!options.leaderboard.empty())
        return Fail("--leaderboard: this build has no leaderboard file to mark");
#endif
    std::error_code failure;
    // Tested before the re-run, so a mistyped path fails at once instead of after a whole session
    // has been played. `failure` is not read: an error also makes is_regular_file false.
    if (!options.leaderboard.empty() && !std::filesystem::is_regular_file(options.leaderboard, failure))
        return Fail(options.leaderboard + ": no such leaderboard file");
    const std::optional<Replay> replay = Replay::Load(options.file, error);
    if (!replay) return Fail(error);
    if (replay->gameVersion != Replay::ThisBuild()) {
        return Fail(options.file + ": recorded by twintilt " + replay->gameVersion +
                    ", which this version (" + Replay::ThisBuild() + ") does not re-run");
    }
    std::string looked;
    const auto dataDirectory = DataLocator::Find(options.dataDirectory, looked);
    if (!dataDirectory)
        return Fail("no game data found (looked in " + looked + "); give the folder with --data DIR");
    const std::optional<std::uint64_t> fingerprint = DataFingerprint(*dataDirectory, error);
    if (!fingerprint) return Fail(error);
    // Compared before playing, because other game data could change the outcome and make an honest
    // recording look wrong.
    if (*fingerprint != replay->dataFingerprint) {
        return Fail(options.file + ": recorded with other game data than " + dataDirectory->string() +
                    " has");
    }

    const std::optional<std::int64_t> score = PlayBack(*replay, *dataDirectory, error);
    if (!score) return Fail(options.file + ": " + error);
    const std::string survived = FormatScore(*score);
    // Whole hundredths of a second are compared with no tolerance: 4210 against a recorded 4211
    // returns kTimesDiffer.
    if (*score != replay->score) {
        std::cout << "time survived: " << survived << " s (the recorded score is "
                  << FormatScore(replay->score) << " s: not verified)\n";
        return kTimesDiffer;
    }
    std::cout << "time survived: " << survived << " s (equal to the recorded score: verified)\n";
#if !defined(__EMSCRIPTEN__)
    MarkVerified(options, Replay::Identity(options.file), *score);
#endif
    return 0;
}

}  // namespace twintilt
