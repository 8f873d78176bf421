/*
 * Builds the two storage paths from the environment: a base folder taken from the XDG variable or
 * else from HOME, then the game's own subfolder and file name. Both lookups share one fallback,
 * and each call reads the environment again.
 */
#include "app/DesktopPaths.h"

#include <cstdlib>

namespace twintilt {

namespace {

// The variable's value when it is an absolute path; anything else counts as unset.
std::optional<std::filesystem::path> AbsoluteFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    // Normalising works on the text alone: "/home/a/../b" becomes "/home/b" without asking the
    // disk, so symbolic links are not resolved.
    return path.lexically_normal();
}

// `error` is written only when both lookups fail; on success the caller's string keeps what it
// held.
std::optional<std::filesystem::path> BaseFolder(const char* variable, const std::filesystem::path& underHome,
                                                std::string& error) {
    if (auto base = AbsoluteFrom(variable)) return base;
    if (auto home = AbsoluteFrom("HOME")) return *home / underHome;
    error = std::string("cannot tell where to keep the game's files: neither ") + variable +
            " nor HOME is set to an absolute path";
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DesktopPaths::SettingsFile(std::string& error) {
    const auto base = BaseFolder("XDG_CONFIG_HOME", ".config", error);
    if (!base) return std::nullopt;
    return *base / "twintilt" / "settings";
}

std::optional<std::filesystem::path> DesktopPaths::LeaderboardFile(std::string& error) {
    const auto base = BaseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share", error);
    if (!base) return std::nullopt;
    return *base / "twintilt" / "leaderboard.sqlite3";
}

}  // namespace twintilt
