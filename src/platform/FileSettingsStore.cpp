/*
 * Keeps integer settings in a sorted map that mirrors a text file. The constructor loads the file
 * once, line by line; after that Get answers from the map alone, while changes go to the map first
 * and then rewrite the file from it. A load that fails sets fileUnreadable, which turns later
 * writes into no-ops, so the map becomes the only copy. Problems reach the caller through the
 * warning sink, not through return values.
 */
#include "platform/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include "platform/DurableFileWrite.h"

namespace twintilt {

namespace {

constexpr std::string_view kBlank = " \t\r";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    // All-blank text must leave here, since substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// Keys must survive a write and a read unchanged.
bool IsStorableKey(std::string_view key) {
    // These are the forms ParseLine could not give back: it splits at the first '=' and trims the
    // key, so " a" would return as "a".
    return !key.empty() && key.find_first_of("=\n") == std::string_view::npos &&
           Trim(key).size() == key.size();
}

std::string Reason(int code) { return std::system_category().message(code); }

// Reads to the end; returns 0, or the error that stopped the reading.
int ReadAll(int descriptor, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count == 0) return 0;
        if (count < 0) {
            // A signal interrupted the read before any data came, so it is tried again rather than
            // reported.
            if (errno == EINTR) continue;
            return errno;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

// Load uses both path and warning, so it runs in the body, once the members are built.
FileSettingsStore::FileSettingsStore(std::filesystem::path file, WarningSink warn)
    : path(std::move(file)), warning(std::move(warn)) {
    Load();
}

std::optional<int> FileSettingsStore::Get(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void FileSettingsStore::Set(std::string_view key, int value) {
    if (!IsStorableKey(key)) {
        Warn("cannot store key \"" + std::string(key) + "\" in " + path.string() +
             ": keys may not be empty, contain '=' or a line break, or start or end with a space");
        return;
    }
    values.insert_or_assign(std::string(key), value);
    Write();
}

void FileSettingsStore::Delete(std::string_view key) {
    const auto it = values.find(key);
    // Deleting an unknown key changes nothing, so the file is not rewritten.
    if (it == values.end()) return;
    values.erase(it);
    Write();
}

void FileSettingsStore::Save() { Write(); }

void FileSettingsStore::Warn(const std::string& text) const {
    // An empty sink is allowed and drops the message; calling an empty std::function would throw.
    if (warning) warning(text);
}

void FileSettingsStore::Load() {
    // Only a regular file is read: a device or a pipe could block or never end.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // nothing stored yet
        return KeepInMemoryOnly(Reason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return KeepInMemoryOnly(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    // O_NONBLOCK keeps open from waiting if a pipe has taken the path's place since the stat call.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return KeepInMemoryOnly(Reason(errno));
    std::string text;
    const int readError = ReadAll(descriptor, text);
    ::close(descriptor);
    if (readError != 0) return KeepInMemoryOnly(Reason(readError));

    int lineNumber = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        ParseLine(rest.substr(0, end), ++lineNumber);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

void FileSettingsStore::KeepInMemoryOnly(const std::string& reason) {
    // Write checks this flag, so defaults held in memory never replace a file whose contents could
    // not be read.
    fileUnreadable = true;
    values.clear();
    Warn("cannot read settings file " + path.string() + ": " + reason +
         "; playing on with the default settings, changes are kept in memory only and the file is left "
         "as it is");
}

void FileSettingsStore::ParseLine(std::string_view line, int lineNumber) {
    if (Trim(line).empty()) return;
    const auto skip = [&](std::string_view reason) {
        Warn(path.string() + ":" + std::to_string(lineNumber) + ": " + std::string(reason) +
             "; line skipped");
    };
    // Only the first '=' splits: "a=b=1" gives key "a" and text "b=1", which is then refused as
    // not an integer.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return skip("expected key=value");
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) return skip("empty key");
    const std::string_view text = Trim(line.substr(equals + 1));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return skip("value out of the integer range");
    // from_chars stops at the first character it cannot use, so the end check is needed: "12x"
    // parses as 12 but stops at 'x' and is refused. Empty text and a leading '+' are refused
    // through the error code.
    if (error != std::errc() || end != text.data() + text.size()) {
        return skip("value is not an integer");
    }
    // When a key appears twice, the later line wins.
    values.insert_or_assign(std::string(key), value);
}

void FileSettingsStore::Write() const {
    if (fileUnreadable) return;
    std::string bytes;
    for (const auto& [key, value] : values) bytes += key + '=' + std::to_string(value) + '\n';
    const DurableWriteResult result = WriteFileDurably(path, bytes);
    // A problem can be reported even when the file was replaced, so replaced is tested first and
    // the two cases warn differently.
    if (!result.replaced) {
        Warn("cannot replace settings file " + path.string() + ": " + result.problem +
             "; the change is kept in memory until the next write");
    } else if (!result.problem.empty()) {
        Warn("settings file " + path.string() +
             " was written but may not survive a power cut: " + result.problem);
    }
}

}  // namespace twintilt
