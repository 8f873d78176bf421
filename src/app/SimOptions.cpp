/*
 * Turns the arguments of the sim command into a checked set of options, or into an error text and
 * no options. Parse first walks the arguments, converting each value with the small parsers above
 * it, which report failure by returning false. Rules that involve several options wait until the
 * walk is over, so the order of arguments does not matter to them. The duration in seconds is
 * turned into frames last, because it depends on the final frame time.
 */
#include "app/SimOptions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "app/ErrorQuote.h"
#include "backends/online/ServerOrigin.h"
#include "core/FromChars.h"

namespace twintilt {

namespace {

// Succeeds when the number uses up the whole text: "12x" stops at the x, so ptr is short of end
// and the text is refused instead of being read as 12.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Matches the exact lower-case words; on any other text `out` keeps what it had.
bool ParseAnswer(const std::string& text, HeadlessGameServices::Answer& out) {
    if (text == "ok")
        out = HeadlessGameServices::Answer::Success;
    else if (text == "fail")
        out = HeadlessGameServices::Answer::Failure;
    else if (text == "never")
        out = HeadlessGameServices::Answer::Never;
    else
        return false;
    return true;
}

// A number within [min, max] into `out`; false when it is not one.
bool ParseWithin(const std::string& text, float min, float max, float& out) {
    // Parsed into a local first, so a value that is refused leaves `out` alone. Both ends of the
    // range are accepted.
    float value = 0.0f;
    if (!ParseNumber(text, value) || !std::isfinite(value) || value < min || value > max) return false;
    out = value;
    return true;
}

// The human autopilot's limits, each an option with its range.
struct HumanLimit {
    std::string_view flag;
    // Points at the member of HumanLimits that the option sets, so one branch in Parse can serve
    // every row of the table.
    float HumanLimits::*field;
    float min;
    float max;
    std::string unit;
};

// Returns null for a flag outside the table, which lets Parse use the lookup itself as its
// condition. The table is static because the caller goes on using the returned pointer after this
// function ends.
const HumanLimit* HumanLimitNamed(std::string_view flag) {
    static const HumanLimit kLimits[] = {
        {"--reaction", &HumanLimits::reaction, 0.0f, HumanLimits::kMaxReaction, "seconds"},
        {"--roll-speed", &HumanLimits::rollSpeed, HumanLimits::kMinRollSpeed, HumanLimits::kMaxRollSpeed,
         "degrees per second"},
        {"--aim-error", &HumanLimits::aimError, 0.0f, HumanLimits::kMaxAimError, "degrees"},
        {"--tap-rate", &HumanLimits::tapRate, HumanLimits::kMinTapRate, HumanLimits::kMaxTapRate,
         "taps per second"},
    };
    for (const HumanLimit& limit : kLimits) {
        if (limit.flag == flag) return &limit;
    }
    return nullptr;
}

// Drops the decimals that std::to_string would print for a float, so 90.0 reads "90" in an error
// message. The range check itself uses the floats.
std::string Whole(float value) { return std::to_string(static_cast<long>(value)); }

// A calendar date written YYYY-MM-DD, as the daily run names its days.
bool ParseDate(const std::string& text, std::chrono::sys_days& out) {
    if (text.size() != 10) return false;
    // Requires dashes at positions 4 and 7 and digits elsewhere before any number is read. This
    // keeps signs out, so "-001-01-01" fails here rather than being read as a negative year.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    int year = 0;
    unsigned month = 0, day = 0;
    if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
        !ParseNumber(text.substr(8, 2), day)) {
        return false;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // The pieces may be numbers and still name no day: 2023-02-29 is refused, while 2024-02-29
    // passes because that is a leap year. The check must precede the conversion to sys_days, which
    // would turn a day past the month's end into a date in the next month.
    if (!date.ok()) return false;
    out = std::chrono::sys_days{date};
    return true;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1920x1080x2" leaves "1080x2" for the height and fails there.
    // Either output may already be changed when this returns false; Parse then discards its
    // options.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

const char* SimOptions::Usage() {
    return "usage: twintilt sim [--seed N] [--dt SECONDS] [--frames N | --seconds S] [--screen WxH]\n"
           "                    [--settings FILE] [--script FILE] [--trace FILE|-] [--signin ok|fail|never]\n"
           "                    [--report ok|fail|never] [--tutorial on|off] [--data DIR] [--server URL]\n"
           "                    [--autoplay [--human [--reaction S] [--roll-speed DEG] [--aim-error DEG]\n"
           "                    [--tap-rate N]] [--runs N [--stats]] [--daily] | --random-input] [--check]\n"
           "                    [--daily-date YYYY-MM-DD]\n";
}

// When an option is repeated, the later value replaces the earlier one. On failure the result is
// empty and `error` holds the message; the options filled so far are dropped.
std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions options;
    bool framesGiven = false;
    bool secondsGiven = false;
    float seconds = 0.0f;
    std::string secondsText;
    bool humanAsked = false;
    HumanLimits limits;
    std::string humanFlag;  // the first human limit given
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Switches take no value.
        bool* const switched = flag == "--help" || flag == "-h" ? &options.help
                               : flag == "--autoplay"           ? &options.autoplay
                               : flag == "--random-input"       ? &options.randomInput
                               : flag == "--check"              ? &options.check
                               : flag == "--human"              ? &humanAsked
                               : flag == "--stats"              ? &options.stats
                               : flag == "--daily"              ? &options.daily
                                                                : nullptr;
        if (switched != nullptr) {
            *switched = true;
            continue;
        }
        static const char* const kWithValue[] = {"--seed",     "--dt",       "--frames",     "--seconds",
                                                 "--screen",   "--settings", "--script",     "--trace",
                                                 "--signin",   "--report",   "--tutorial",   "--data",
                                                 "--runs",     "--reaction", "--roll-speed", "--aim-error",
                                                 "--tap-rate", "--server",   "--daily-date"};
        // An option with a value needs both an entry in this list and a branch below. Without the
        // entry it is refused here as unknown; without the branch its value would be consumed and
        // have no effect.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), flag) == std::end(kWithValue)) {
            error =
                (flag.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + QuoteForError(flag);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like and moves the index past it. In "--seed
        // --check" the seed's value is "--check", which then fails as a number.
        const std::string& value = args[++i];
        // Fills in the error and yields nullopt, so a branch can report a bad value and leave
        // Parse in one return statement.
        auto bad = [&](const std::string& expected) {
            error = flag + ": expected " + expected + ", got " + QuoteForError(value);
            return std::nullopt;
        };
        if (flag == "--seed") {
            if (!ParseNumber(value, options.seed)) return bad("a whole number");
        } else if (flag == "--dt") {
            // Zero is excluded because the seconds are later divided by this value; exactly 1 is
            // allowed.
            if (!ParseNumber(value, options.dt) || !std::isfinite(options.dt) || options.dt <= 0.0f ||
                options.dt > 1.0f) {
                return bad("seconds between 0 and 1");
            }
        } else if (flag == "--frames") {
            if (!ParseNumber(value, options.frames) || options.frames < 0)
                return bad("a whole number of frames");
            framesGiven = true;
        } else if (flag == "--seconds") {
            // Kept aside and not converted yet, since a --dt further along the command line would
            // change the number of frames. The text is kept as well, for the error that quotes it.
            if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0.0f)
                return bad("seconds");
            secondsGiven = true;
            secondsText = value;
        } else if (flag == "--screen") {
            if (!ParseScreen(value, options.screenWidth, options.screenHeight))
                return bad("WIDTHxHEIGHT in pixels");
        } else if (flag == "--settings") {
            options.settingsFile = value;
        } else if (flag == "--script") {
            options.scriptFile = value;
        } else if (flag == "--trace") {
            options.traceFile = value;
        } else if (flag == "--signin") {
            if (!ParseAnswer(value, options.signIn)) return bad("ok, fail or never");
        } else if (flag == "--report") {
            if (!ParseAnswer(value, options.report)) return bad("ok, fail or never");
        } else if (flag == "--tutorial") {
            if (value == "on")
                options.tutorial = true;
            else if (value == "off")
                options.tutorial = false;
            else
                return bad("on or off");
        } else if (flag == "--data") {
            options.dataDirectory = value;
        } else if (flag == "--server") {
#if defined(__EMSCRIPTEN__)
            error = "--server: this build has no network client; use the desktop's twintilt sim";
            return std::nullopt;
#endif
            const std::optional<ServerOrigin> origin = ServerOrigin::Parse(value, error);
            if (!origin) return std::nullopt;
            options.server = origin->Text();
        } else if (const HumanLimit* limit = HumanLimitNamed(flag)) {
            if (!ParseWithin(value, limit->min, limit->max, limits.*(limit->field)))
                return bad(limit->unit + " from " + Whole(limit->min) + " to " + Whole(limit->max));
            // Remembers the first of these flags, so the error for a missing --human names the one
            // given first.
            humanFlag = humanFlag.empty() ? flag : humanFlag;
        } else if (flag == "--daily-date") {
            std::chrono::sys_days date{};
            if (!ParseDate(value, date)) return bad("a date YYYY-MM-DD");
            options.dailyDate = date;
        } else if (flag == "--runs") {
            // Zero is refused because options.runs == 0 is how the rest of the program recognises
            // a single ordinary run.
            if (!ParseNumber(value, options.runs) || options.runs < 1) return bad("a whole number above 0");
        }
    }
    if (framesGiven && secondsGiven) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    // Counts the chosen input sources, each true condition adding 1; none at all is allowed, and
    // then nothing plays.
    const int inputs = int{options.autoplay} + int{options.randomInput} + int{!options.scriptFile.empty()};
    if (inputs > 1) {
        error = "--autoplay, --random-input and --script cannot be used together";
        return std::nullopt;
    }
    if (options.daily && !options.autoplay) {
        error = "--daily needs --autoplay (a script presses \"daily\")";
        return std::nullopt;
    }
    if (options.runs > 0 && !options.autoplay) {
        error = "--runs needs --autoplay";
        return std::nullopt;
    }
    if (options.runs > 0 && !options.traceFile.empty()) {
        error = "--trace cannot be used with --runs";
        return std::nullopt;
    }
    if (options.runs > 0 && !options.server.empty()) {
        error = "--server cannot be used with --runs";
        return std::nullopt;
    }
    if (humanAsked && !options.autoplay) {
        error = "--human needs --autoplay";
        return std::nullopt;
    }
    if (!humanFlag.empty() && !humanAsked) {
        error = humanFlag + " needs --human";
        return std::nullopt;
    }
    // With --human and no limit options, the default HumanLimits apply. Without --human the
    // optional stays empty and the autopilot gets no limits.
    if (humanAsked) options.human = limits;
    if (options.stats && options.runs == 0) {
        error = "--stats needs --runs";
        return std::nullopt;
    }
    if (secondsGiven) {
        // Rounds up so the run covers the whole duration: 0.02 s at 1/60 s a frame is about 1.2
        // frames and becomes 2. The small subtraction keeps a quotient that rounding left just
        // above a whole number, such as 60.000004, from costing an extra frame. Zero seconds gives
        // zero frames.
        const float frames = std::ceil(seconds / options.dt - 1e-4f);
        // Casting a float past the largest long is undefined: a huge duration would run a
        // negative number of frames and report success.
        if (!(frames < static_cast<float>(std::numeric_limits<long>::max()))) {
            error = "--seconds: " + QuoteForError(secondsText) + " is more frames than a run can count (at " +
                    std::to_string(options.dt) + " s a frame)";
            return std::nullopt;
        }
        options.frames = static_cast<long>(frames);
    }
    return options;
}

}  // namespace twintilt
