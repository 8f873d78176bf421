#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace twintilt {

// Where the desktop game keeps its stored data, after the XDG base-directory rules: settings in
// $XDG_CONFIG_HOME/twintilt/settings (else ~/.config), the leaderboard in
// $XDG_DATA_HOME/twintilt/leaderboard.sqlite3 (else ~/.local/share). A variable that is unset,
// empty or not an absolute path is ignored. The answers are always absolute paths; nothing is
// created (CreateOwnerFoldersFor makes the folders).
class DesktopPaths {
public:
    // Nothing, with `error` set, when neither the variable nor HOME gives an absolute folder.
    [[nodiscard]] static std::optional<std::filesystem::path> SettingsFile(std::string& error);
    [[nodiscard]] static std::optional<std::filesystem::path> LeaderboardFile(std::string& error);
};

}  // namespace twintilt
