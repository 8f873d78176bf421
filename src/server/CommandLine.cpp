/*
 * Turns the server's command-line arguments into a CommandLine, starting from the caller's
 * defaults. ParseCommandLine walks the arguments once; two small lambdas fetch an option's value
 * and check numbers against a range, and the first mistake ends the parse with a message in
 * `error`. Usage holds the help text as a fixed string, which has to be kept in step with the
 * options and defaults by hand.
 */
#include "server/CommandLine.h"

#include <charconv>

namespace twintilt::server {

namespace {

// The whole text must be a number, so "80x" is refused. `value` may be written even when the
// answer is false: 70000 against a limit of 65535 still lands there, so use it only after true.
bool ReadNumber(const std::string& text, long low, long high, long& value) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

std::string Usage() {
    return "usage: twintilt-server [options]\n"
           "  --host ADDR                         address to listen on (127.0.0.1)\n"
           "  --port N                            port to listen on (8080; 0: any free port)\n"
           "  --database URL|FILE                 postgresql://... or an SQLite file (beside the program)\n"
           "  --workers N                         processes that re-run replays (2)\n"
           "  --threads N                         connections served at once (32)\n"
           "  --data DIR                          the game's data folder\n"
           "  --site DIR                          serve the web build's files from DIR\n"
           "  --max-body-bytes N                  largest request body (8 MiB)\n"
           "  --player-submissions-per-minute N   per player (10; 0: no limit)\n"
           "  --address-submissions-per-minute N  per address (30; 0: no limit)\n"
           "  --skip-clock-check                  for tests only: accept replays faster than real time\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            const ServerOptions& defaults, std::string& error) {
    // An option that is not given keeps its default, and one given twice keeps the last value.
    CommandLine line{defaults};
    ServerOptions& options = line.server;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return std::nullopt;
            }
            // Moving `i` here makes the loop skip the value: for `--port 8080`, `i` goes from 0 to
            // 1, and the loop then goes on at 2. `option` was bound before the move, so messages
            // still name the option and not its value.
            return arguments[++i];
        };
        const auto number = [&](long low, long high) -> std::optional<long> {
            const auto text = value();
            // The message about the missing value is already in `error` and must not be
            // overwritten.
            if (!text) return std::nullopt;
            long parsed = 0;
            if (!ReadNumber(*text, low, high, parsed)) {
                error = option + " needs a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + *text + "\"";
                return std::nullopt;
            }
            return parsed;
        };
        std::optional<long> n;
        std::optional<std::string> text;
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a wrong option later in the line still makes the
            // whole parse fail.
            line.help = true;
        } else if (option == "--worker") {
            // Usage does not list this option.
            line.worker = true;
        } else if (option == "--skip-clock-check") {
            options.clockCheck = false;
        } else if (option == "--host") {
            if (!(text = value())) return std::nullopt;
            options.host = *text;
        } else if (option == "--port") {
            if (!(n = number(0, 65535))) return std::nullopt;
            // The range check makes this cast lossless, as it does for the other numbers narrowed
            // to int below.
            options.port = static_cast<int>(*n);
        } else if (option == "--database") {
            if (!(text = value())) return std::nullopt;
            options.database = *text;
        } else if (option == "--workers") {
            if (!(n = number(1, 256))) return std::nullopt;
            options.workers = static_cast<int>(*n);
        } else if (option == "--threads") {
            if (!(n = number(1, 4096))) return std::nullopt;
            options.threads = static_cast<int>(*n);
        } else if (option == "--data") {
            if (!(text = value())) return std::nullopt;
            options.dataDirectory = *text;
        } else if (option == "--site") {
            if (!(text = value())) return std::nullopt;
            options.site = *text;
        } else if (option == "--max-body-bytes") {
            // From 1 KiB to 1 GiB (1L << 30 is 1,073,741,824).
            if (!(n = number(1024, 1L << 30))) return std::nullopt;
            options.maxBodyBytes = static_cast<std::size_t>(*n);
        } else if (option == "--player-submissions-per-minute") {
            // Zero is let through because it means no limit, as Usage says.
            if (!(n = number(0, 1'000'000))) return std::nullopt;
            options.limits.submissionsPerMinutePerPlayer = static_cast<int>(*n);
        } else if (option == "--address-submissions-per-minute") {
            if (!(n = number(0, 1'000'000))) return std::nullopt;
            options.limits.submissionsPerMinutePerAddress = static_cast<int>(*n);
        } else {
            // Bare words end up here too, since no argument is taken without an option in front of
            // it.
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace twintilt::server
