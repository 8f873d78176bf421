#include "app/DesktopPaths.h"

#include <cstdlib>
#include <system_error>

namespace twintilt {

namespace {

// The variable's value when it is an absolute path; anything else counts as unset.
std::optional<std::filesystem::path> AbsoluteFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path.lexically_normal();
}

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

bool DesktopPaths::CreateFolderFor(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::path built;
    for (const std::filesystem::path& part : folder) {
        built /= part;
        std::error_code failure;
        const std::filesystem::file_status status = std::filesystem::status(built, failure);
        if (std::filesystem::is_directory(status)) continue;
        if (status.type() != std::filesystem::file_type::not_found) {
            error = "cannot create folder " + built.string() + ": " +
                    (failure ? failure.message() : std::string("something else is in the way"));
            return false;
        }
        if (!std::filesystem::create_directory(built, failure) && failure) {
            error = "cannot create folder " + built.string() + ": " + failure.message();
            return false;
        }
        std::filesystem::permissions(built, std::filesystem::perms::owner_all, failure);
    }
    return true;
}

}  // namespace twintilt
