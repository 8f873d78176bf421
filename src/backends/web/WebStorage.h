#pragma once

#include <filesystem>

namespace twintilt {

// The page's stored files. /persist/ is a folder of the IndexedDB-backed file system, mounted and
// read from IndexedDB before main() runs (WebStorage.js holds the page's side), so the settings
// and best times are there when the game first reads them. Files written there reach IndexedDB
// only through Persist.
class WebStorage {
public:
    [[nodiscard]] static std::filesystem::path SettingsFile() { return "/persist/settings.txt"; }
    [[nodiscard]] static std::filesystem::path BestTimesFile() { return "/persist/best-times.txt"; }

    // Copies /persist/ to IndexedDB in the background. A write made while a copy runs is taken by
    // one more copy after it, so the last write always arrives.
    static void Persist();
};

}  // namespace twintilt
