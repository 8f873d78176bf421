#pragma once

#include <filesystem>
#include <memory>

#include "platform/FileSettingsStore.h"

namespace twintilt {

// Opens the desktop's settings file so that a damaged file is reported in one warning line
// (how many lines were ignored and why) instead of one per line. Keys on sound lines are kept;
// missing keys keep the game's defaults, so nothing is written back. Warnings after loading
// (failed writes) reach `warn` as they happen.
class SettingsReport {
public:
    static constexpr int kLinesNamed = 3;  // damaged lines described in the report; the rest are counted

    [[nodiscard]] static std::unique_ptr<FileSettingsStore> Open(const std::filesystem::path& file,
                                                                 const FileSettingsStore::WarningSink& warn);
};

}  // namespace twintilt
