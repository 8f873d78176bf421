#include "platform/FileSettingsStore.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

namespace twintilt {

namespace {

constexpr std::string_view kBlank = " \t\r";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// Keys must survive a write and a read unchanged.
bool IsStorableKey(std::string_view key) {
    return !key.empty() && key.find_first_of("=\n") == std::string_view::npos &&
           Trim(key).size() == key.size();
}

}  // namespace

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
    if (it == values.end()) return;
    values.erase(it);
    Write();
}

void FileSettingsStore::Save() { Write(); }

void FileSettingsStore::Warn(const std::string& text) const {
    if (warning) warning(text);
}

void FileSettingsStore::Load() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return;
    std::ifstream in;
    if (!std::filesystem::is_directory(status)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        Warn("cannot read settings file " + path.string() + "; starting without stored settings");
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        ParseLine(line, lineNumber);
    }
    if (in.bad()) Warn("read error in " + path.string() + " after line " + std::to_string(lineNumber));
}

void FileSettingsStore::ParseLine(std::string_view line, int lineNumber) {
    if (Trim(line).empty()) return;
    const auto skip = [&](std::string_view reason) {
        Warn(path.string() + ":" + std::to_string(lineNumber) + ": " + std::string(reason) +
             "; line skipped");
    };
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return skip("expected key=value");
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) return skip("empty key");
    const std::string_view text = Trim(line.substr(equals + 1));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return skip("value out of the integer range");
    if (error != std::errc() || end != text.data() + text.size()) {
        return skip("value is not an integer");
    }
    values.insert_or_assign(std::string(key), value);
}

void FileSettingsStore::Write() const {
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& [key, value] : values) out << key << '=' << value << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            Warn("cannot write settings file " + path.string() + "; the change is kept until the next write");
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        Warn("cannot replace settings file " + path.string() + ": " + error.message() +
             "; the change is kept until the next write");
    }
}

}  // namespace twintilt
