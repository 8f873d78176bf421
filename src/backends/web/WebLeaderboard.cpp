/*
 * Keeps the ranked runs in memory and mirrors them to one text file. Open must succeed before
 * Write stores anything: it reads and strictly parses the file, and a damaged one is renamed aside
 * before the empty board is accepted, so a later Save cannot overwrite it. Write adds a run, ranks
 * and trims the list, then has Save rewrite the whole file. `latest` is the source of new ids and
 * is saved with the runs, so ids keep rising after old runs drop off the board.
 */
#include "backends/web/WebLeaderboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "core/UtcTime.h"
#include "platform/DurableFileWrite.h"
#include "platform/LeaderboardView.h"

namespace twintilt {

namespace {

constexpr std::string_view kHeader = "twintilt best times 1";

// Missing leads to a new board, while Unreadable keeps the board closed, because saving could
// replace a file that is still good.
enum class ReadResult { Read, Missing, Unreadable };

// Reads a regular file whole; a device or pipe in its place could block, so it is refused.
ReadResult ReadFile(const std::filesystem::path& file, std::string& text, std::string& reason) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        reason = std::system_category().message(errno);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return ReadResult::Unreadable;
    }
    // The path may name something else by now than it did at the stat; O_NONBLOCK keeps the open
    // from waiting on a pipe.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::system_category().message(errno);
        return ReadResult::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // Saved before the close, which may change errno.
        const int error = count < 0 ? errno : 0;
        ::close(descriptor);
        if (error == 0) return ReadResult::Read;
        reason = std::system_category().message(error);
        return ReadResult::Unreadable;
    }
}

// Splits off the next space-separated word of `line`.
std::string_view Word(std::string_view& line) {
    // "7 1234" returns "7" and leaves "1234". Without a space the whole line is the word and
    // nothing is left; two spaces in a row give an empty word, which Number refuses.
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
    return word;
}

bool Number(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12x" stops early, "" has no digits, and a value too
    // large for 64 bits reports an error. "-1" is refused too, but only after `value` has been
    // set, so callers must not use it after a false.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= 0;
}

bool Ranked(const WebLeaderboard::Row& a, const WebLeaderboard::Row& b) {
    // The id settles equal scores, since std::sort does not keep the order of equal elements.
    return a.score != b.score ? a.score > b.score : a.id < b.id;
}

}  // namespace

WebLeaderboard::WebLeaderboard(WarningSink warn, std::function<void()> afterWrite, Clock clock)
    : warning(std::move(warn)),
      written(std::move(afterWrite)),
      now(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

void WebLeaderboard::Warn(const std::string& text) const {
    if (warning) warning(text);
}

bool WebLeaderboard::Open(const std::filesystem::path& file) {
    path = file;
    rows.clear();
    latest = 0;
    damaged.reset();
    // Stays false until the last step, so each early return leaves a board that Write refuses.
    open = false;
    std::string text;
    std::string problem;
    switch (ReadFile(path, text, problem)) {
        case ReadResult::Unreadable:
            Warn("best times " + path.string() + ": cannot be read (" + problem +
                 "); the file is left as it is and times are not kept this run");
            return false;
        case ReadResult::Missing:
            break;
        case ReadResult::Read:
            if (!Parse(text, problem)) {
                // Parse may have filled in some runs and `latest` before it met the damage.
                rows.clear();
                latest = 0;
                if (!MoveAside(problem)) return false;
            }
            break;
    }
    // A board set aside earlier is still worth a word while it is kept.
    if (!damaged) {
        const std::string prefix = path.filename().string() + ".damaged-";
        std::error_code error;
        for (std::filesystem::directory_iterator entry(path.parent_path(), error), end;
             !error && entry != end; entry.increment(error)) {
            const std::filesystem::path name = entry->path().filename();
            // The dates in the names sort as the times they were set aside.
            if (name.string().starts_with(prefix) && (!damaged || name > damaged->filename()))
                damaged = entry->path();
        }
    }
    open = true;
    return true;
}

bool WebLeaderboard::Parse(const std::string& text, std::string& problem) {
    std::vector<std::string_view> lines;
    // A newline at the very end adds no empty line, so the file reads the same with or without it.
    // The pieces are views into `text`.
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const auto at = [&](std::size_t line, const std::string& what) {
        problem = "line " + std::to_string(line + 1) + ": " + what;
        return false;
    };
    if (lines.empty()) return at(0, "the file is empty");
    if (lines[0] != kHeader) return at(0, "expected \"" + std::string(kHeader) + "\"");
    std::string_view line = lines.size() > 1 ? lines[1] : std::string_view();
    if (Word(line) != "latest" || !Number(line, latest)) return at(1, "expected \"latest ID\"");
    std::size_t index = 2;
    for (; index < lines.size() && lines[index].starts_with("run "); ++index) {
        line = lines[index];
        Word(line);
        Row row;
        const std::string_view id = Word(line);
        const std::string_view score = Word(line);
        // The date is all that remains of the line, so any extra word lands in it and is caught by
        // the search for a space.
        row.date = std::string(line);
        // An id above `latest` is refused because Write hands out ++latest and would otherwise
        // give the same id again.
        if (!Number(id, row.id) || row.id < 1 || row.id > latest || !Number(score, row.score) ||
            !LeaderboardView::LooksLikeIsoDate(row.date) || row.date.find(' ') != std::string::npos) {
            return at(index, "expected \"run ID SCORE DATE\" with an id up to the latest");
        }
        rows.push_back(std::move(row));
    }
    line = index < lines.size() ? lines[index] : std::string_view();
    std::int64_t count = 0;
    if (Word(line) != "end" || !Number(line, count))
        return at(index, "expected \"end COUNT\" (the file is cut short)");
    if (count != static_cast<std::int64_t>(rows.size()))
        return at(index, "the board ends after " + std::to_string(rows.size()) + " runs, not " +
                             std::to_string(count));
    if (index + 1 != lines.size()) return at(index + 1, "more after the end");
    // The order of the lines in the file is not checked, so the runs are ranked here.
    std::sort(rows.begin(), rows.end(), Ranked);
    return true;
}

bool WebLeaderboard::MoveAside(const std::string& problem) {
    const UtcTime at = UtcTime::Of(now());
    char stamp[32] = {};
    // Gives a UTC stamp such as 20240501-123456, whose fixed width makes the names sort by time.
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", at.year, at.month, at.day, at.hour,
                  at.minute, at.second);
    std::filesystem::path aside = path.string() + ".damaged-" + stamp;
    std::error_code error;
    // A rename would replace an existing file, so a second board set aside in the same second gets
    // "-2", the next "-3".
    for (int copy = 2; std::filesystem::exists(aside, error); ++copy)
        aside = path.string() + ".damaged-" + stamp + "-" + std::to_string(copy);
    std::filesystem::rename(path, aside, error);
    if (error) {
        Warn("best times " + path.string() + ": the file is damaged (" + problem +
             ") and cannot be moved aside to " + aside.string() + " (" + error.message() +
             "); times are not kept this run");
        return false;
    }
    damaged = aside;
    // The rename has changed the stored files as well, so it is passed on before any new board is
    // written.
    if (written) written();
    Warn("best times " + path.string() + ": the file was damaged (" + problem + "); it is kept as " +
         aside.string() + " and a new board is started");
    return true;
}

bool WebLeaderboard::Write(std::int64_t score) {
    if (!open) return false;
    rows.push_back({++latest, score, Now()});
    std::sort(rows.begin(), rows.end(), Ranked);
    // With 100 kept, the 101st run pushes out the lowest, which may be the new one. `latest` still
    // counts it, so Latest can name a run that is not in the list.
    if (rows.size() > static_cast<std::size_t>(kKept)) rows.resize(kKept);
    return Save();
}

bool WebLeaderboard::Save() {
    std::string text = std::string(kHeader) + "\nlatest " + std::to_string(latest) + "\n";
    for (const Row& row : rows)
        text += "run " + std::to_string(row.id) + " " + std::to_string(row.score) + " " + row.date + "\n";
    text += "end " + std::to_string(rows.size()) + "\n";
    const DurableWriteResult result = WriteFileDurably(path, text);
    // Called whenever the file was replaced, even if a problem was reported with it; that case is
    // only a warning and still returns true.
    if (result.replaced && written) written();
    if (!result.replaced) {
        Warn("best times " + path.string() + ": cannot be saved: " + result.problem +
             "; the time is kept until the next write");
        return false;
    }
    if (!result.problem.empty())
        Warn("best times " + path.string() +
             " were saved but may not survive a power cut: " + result.problem);
    return true;
}

std::vector<WebLeaderboard::Row> WebLeaderboard::Top(int count) const {
    // A negative count is taken as 0, and one above the size as the size.
    const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(std::max(0, count)));
    return {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown)};
}

std::optional<std::int64_t> WebLeaderboard::Latest() const {
    // Ids start at 1, so 0 can stand for no run yet.
    if (latest == 0) return std::nullopt;
    return latest;
}

std::string WebLeaderboard::Now() const {
    return UtcTime::Of(now()).Iso8601();
}

}  // namespace twintilt
