#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSettingsStore.h"

namespace twintilt {

// The browser's stored settings: the desktop's `key=value` file (the same keys, the same handling
// of bad lines and failed writes) kept in the page's IndexedDB-backed folder, with `afterWrite`
// called after every write so the browser copies the file to IndexedDB.
class WebStorageSettings : public SettingsStore {
public:
    WebStorageSettings(std::filesystem::path file, FileSettingsStore::WarningSink warn,
                       std::function<void()> afterWrite);

    [[nodiscard]] std::optional<int> Get(std::string_view key) const override;
    void Set(std::string_view key, int value) override;
    void Delete(std::string_view key) override;
    void Save() override;

private:
    FileSettingsStore file;
    std::function<void()> written;
};

}  // namespace twintilt
