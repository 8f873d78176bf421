#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/SettingsStore.h"

namespace twintilt {

// Settings in a text file of `key=value` lines with integer values, keys sorted. Reading never
// fails: a missing file gives no keys silently; a malformed line is skipped with a warning naming
// file and line, and the rest is kept. A file that exists but cannot be read (no permission, a
// folder or device in its place, a read error) gives no keys with one warning, and is never
// written: the store plays on in memory. Keys may not contain '=' or a line break, nor start or end
// with a space (such a Set warns and does nothing). Every Set, Delete and Save rewrites the whole
// file with WriteFileDurably, so two games sharing the file, or a game killed mid-write, leave it
// whole; a symlink is written through and the mode kept. A failed write warns with the system's
// reason and keeps the values in memory for the next write.
class FileSettingsStore : public SettingsStore {
public:
    using WarningSink = std::function<void(const std::string&)>;

    FileSettingsStore(std::filesystem::path file, WarningSink warn);

    [[nodiscard]] std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    void Save() override;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

private:
    void Load();
    void KeepInMemoryOnly(const std::string& reason);
    void ParseLine(std::string_view line, int lineNumber);
    // Rewrites the whole file; on failure warns and leaves the old file in place.
    void Write() const;
    void Warn(const std::string& text) const;

    std::filesystem::path path;
    WarningSink warning;
    std::map<std::string, int, std::less<>> values;
    bool fileUnreadable = false;  // then nothing is ever written over it
};

}  // namespace twintilt
