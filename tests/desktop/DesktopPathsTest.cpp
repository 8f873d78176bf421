/*
 * Checks which paths the desktop program picks for its settings and leaderboard, and how the
 * folders leading to them are made. The path test swaps the environment variables through
 * ScopedVariable for each case, so no case sees the values of the one before. The folder tests
 * work on the real file system inside a ScratchFolder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/DesktopPaths.h"
#include "platform/OwnerFolders.h"
#include "support/ScratchFolder.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

// Sets (or, for nothing, unsets) an environment variable for one scope and restores it after.
class ScopedVariable {
public:
    // Keeps the name as a bare pointer, so the text must outlive the object; the tests pass
    // literals. The old value is copied before the change, because setenv and unsetenv may
    // invalidate what getenv returned.
    ScopedVariable(const char* variableName, const std::optional<std::string>& value) : name(variableName) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // Nothing saved means the variable was unset, which is not the same as empty, so it is
        // removed again rather than set to "".
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

// Gives the exact spelling for comparison; two fs::path values would compare equal even with a
// doubled slash in one.
std::optional<std::string> Text(const std::optional<fs::path>& path) {
    if (!path) return std::nullopt;
    return path->string();
}

TEST(DesktopPathsTest, FilesFollowTheXdgVariablesAndFallBackUnderHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> settings;  // nothing: an error
        std::optional<std::string> leaderboard;
    };
    // An absolute XDG value wins and is tidied, so "/cfg/../etc/./x" becomes "/etc/x". "~/cfg"
    // does not start with a slash and so counts as relative; with a relative HOME beside it, no
    // usable base is left and the result is an error.
    const Case cases[] = {
        {"/cfg", "/home/ann", "/cfg/twintilt/settings", "/cfg/twintilt/leaderboard.sqlite3"},
        {"/cfg/../etc/./x", "/home/ann", "/etc/x/twintilt/settings", "/etc/x/twintilt/leaderboard.sqlite3"},
        {std::nullopt, "/home/ann", "/home/ann/.config/twintilt/settings",
         "/home/ann/.local/share/twintilt/leaderboard.sqlite3"},
        // Empty and relative values are ignored, as if unset.
        {"", "/home/ann", "/home/ann/.config/twintilt/settings",
         "/home/ann/.local/share/twintilt/leaderboard.sqlite3"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/twintilt/settings",
         "/home/ann/.local/share/twintilt/leaderboard.sqlite3"},
        {"/cfg", std::nullopt, "/cfg/twintilt/settings", "/cfg/twintilt/leaderboard.sqlite3"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"~/cfg", "relative-home", std::nullopt, std::nullopt},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG=" + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
        // One value serves both XDG variables, as each file is expected to read only its own: the
        // settings the config one, the leaderboard the data one.
        const ScopedVariable config("XDG_CONFIG_HOME", c.xdg);
        const ScopedVariable data("XDG_DATA_HOME", c.xdg);
        const ScopedVariable home("HOME", c.home);
        std::string error;
        EXPECT_EQ(Text(DesktopPaths::SettingsFile(error)), c.settings);
        if (!c.settings) {
            EXPECT_NE(error.find("XDG_CONFIG_HOME nor HOME"), std::string::npos) << error;
        }

        // Emptied so that the check below cannot pass on the message left by SettingsFile.
        error.clear();
        EXPECT_EQ(Text(DesktopPaths::LeaderboardFile(error)), c.leaderboard);
        if (!c.leaderboard) {
            EXPECT_NE(error.find("XDG_DATA_HOME nor HOME"), std::string::npos) << error;
        }
    }
}

TEST(DesktopPathsTest, CreatesMissingFoldersForTheOwnerOnly) {
    const ScratchFolder scratch;
    const fs::path file = scratch.Path() / "share" / "twintilt" / "leaderboard.sqlite3";
    std::string error;
    ASSERT_TRUE(CreateOwnerFoldersFor(file, error)) << error;
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    // Only the folders are made; the file itself is left to whoever opens it.
    EXPECT_FALSE(fs::exists(file));
    // Both new levels are checked, not just the innermost. The mask with perms::all drops the
    // set-id and sticky bits, which a new folder can inherit from its parent.
    for (const fs::path& created : {scratch.Path() / "share", file.parent_path()}) {
        EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all) << created;
    }
    // Again, with everything there already.
    EXPECT_TRUE(CreateOwnerFoldersFor(file, error)) << error;
}

TEST(DesktopPathsTest, AFileInTheWayIsAnErrorNamingIt) {
    const ScratchFolder scratch;
    // The temporary stream closes at the end of this statement, so a plain file named "share" is
    // in place before the call needs a folder there.
    std::ofstream(scratch.Path() / "share") << "not a folder";
    std::string error;
    EXPECT_FALSE(CreateOwnerFoldersFor(scratch.Path() / "share" / "twintilt" / "settings", error));
    EXPECT_NE(error.find((scratch.Path() / "share").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace twintilt
