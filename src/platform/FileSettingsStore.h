#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/SettingsStore.h"

namespace twintilt {

// Settings in a text file of `key=value` lines with integer values. Reading never fails: an
// unreadable file gives no keys, a malformed line is skipped with a warning and the rest is kept.
// Every write rewrites the whole file atomically (temporary file, then rename).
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

    std::filesystem::path path;
    WarningSink warning;
    std::map<std::string, int, std::less<>> values;
};

}  // namespace twintilt
