/*
 * Runs a FileSettingsStore against real files in a test folder and checks both the values it
 * returns and what is left on disk. A store reads its file when opened and writes it on Set,
 * Delete and Save, so the tests prepare the disk, open, change values, then look at the file, the
 * folder's entries and the warnings. The cases cover damaged content, paths that cannot be read or
 * written, symlinks, file modes and refused keys. In all of them the store goes on working from
 * memory and reports trouble through its callback.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "SettingsTestFolder.h"
#include "platform/FileSettingsStore.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using Values = std::map<std::string, int>;

class FileSettingsStoreTest : public ::testing::Test, protected SettingsTestFolder {
protected:
    // The callback writes into this fixture's warnings, so tests clear that list before a new case
    // and count what a single store said.
    FileSettingsStore Open(const fs::path& at) {
        return FileSettingsStore(at, [this](const std::string& text) { warnings.push_back(text); });
    }
    // Keys without a value are left out of the map, so one comparison proves both the values found
    // and the keys that are missing.
    static Values ValuesOf(const FileSettingsStore& store, std::initializer_list<const char*> keys) {
        Values found;
        for (const char* key : keys) {
            if (const auto value = store.Get(key)) found[key] = *value;
        }
        return found;
    }
    std::vector<std::string> FolderEntries() const { return Entries(folder); }

    std::vector<std::string> warnings;
};

TEST_F(FileSettingsStoreTest, ValuesSurviveAReopenInSortedOrderWithNoTemporaryFileLeft) {
    {
        // The block ends this store before the file is opened again, so the second one can know
        // the values from disk alone.
        FileSettingsStore store = Open(file);
        EXPECT_FALSE(store.Get("music").has_value());
        store.Set("sfx", 1);
        store.Set("music", 0);
        store.Set("best", INT_MIN);
        store.Set("tutorialDone", INT_MAX);
        // A second Set replaces the first value; neither a deleted key nor one that was never
        // stored may show up in the file.
        store.Set("sfx", -3);
        store.Delete("best");
        store.Delete("never stored");
    }
    EXPECT_EQ(ReadFile(file), "music=0\nsfx=-3\ntutorialDone=2147483647\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.txt"});

    FileSettingsStore reopened = Open(file);
    EXPECT_EQ(ValuesOf(reopened, {"music", "sfx", "best", "tutorialDone"}),
              (Values{{"music", 0}, {"sfx", -3}, {"tutorialDone", INT_MAX}}));
    // Save must write the whole file again even though no value has changed since loading.
    fs::remove(file);
    reopened.Save();
    EXPECT_EQ(ReadFile(file), "music=0\nsfx=-3\ntutorialDone=2147483647\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FileSettingsStoreTest, BadLinesAreSkippedWithAWarningNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string content;
        Values expected;
        std::vector<int> warnedLines;
    };
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"garbage lines",
         "a=1\nhello world\n=5\nb=abc\nc=12abc\nd=1=2\ne=\n\n   \nf=2",
         {{"a", 1}, {"f", 2}},
         {2, 3, 4, 5, 6, 7}},
        {"numbers out of range",
         "big=99999999999999999999\nlow=-2147483649\nmax=2147483647\nmin=-2147483648\nplus=+4",
         {{"max", INT_MAX}, {"min", INT_MIN}},
         {1, 2, 5}},
        {"spaces and line endings", "  a = 4 \r\nb\t=\t-5\r\n", {{"a", 4}, {"b", -5}}, {}},
        {"binary junk",
         std::string("\x00\xff\x10=\x80\nf=3\n\xc3\x28\n\x01\x02\x00\x00\x00\na=7\n"sv),
         {{"a", 7}, {"f", 3}},
         {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        WriteFile(file, c.content);
        const FileSettingsStore store = Open(file);
        EXPECT_EQ(ValuesOf(store, {"a", "b", "c", "d", "e", "f", "big", "low", "max", "min", "plus"}),
                  c.expected);
        // An assertion, not an expectation, because the loop below indexes warnedLines by the
        // number of warnings.
        ASSERT_EQ(warnings.size(), c.warnedLines.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(file.string() + ":" + std::to_string(c.warnedLines[i]) + ":"),
                      std::string::npos)
                << warnings[i];
        }
    }
}

TEST_F(FileSettingsStoreTest, MissingFileIsSilentAndItsFolderIsCreatedOnWrite) {
    // Two levels of folders are missing; opening leaves that alone, and the first Set creates
    // them.
    const fs::path nested = folder / "a" / "b" / "settings.txt";
    FileSettingsStore store = Open(nested);
    EXPECT_TRUE(warnings.empty());
    store.Set("music", 1);
    EXPECT_EQ(ReadFile(nested), "music=1\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FileSettingsStoreTest, SomethingUnreadableInPlaceOfTheFileIsSaidOnceAndNeverReplaced) {
    const struct Case {
        const char* name;
        void (*make)(const fs::path& at);
        fs::file_type type;
    } cases[] = {
        {"folder", [](const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory},
        // Opening a pipe for reading waits for a writer: the game would hang at start-up.
        {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // Clears away what the last case put there, be it a folder or a pipe.
        fs::remove_all(file);
        c.make(file);
        FileSettingsStore store = Open(file);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cannot read settings file " + file.string()), std::string::npos)
            << warnings[0];
        // After a failed read the store keeps changes in memory and leaves the path alone, so four
        // more calls add no warning and sfx still reads back as -1.
        store.Set("music", 1);
        store.Delete("music");
        store.Set("sfx", -1);
        store.Save();
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(store.Get("sfx"), -1);
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.txt"});
    }
}

TEST_F(FileSettingsStoreTest, FailedWritesNameTheCauseAndLoseNothing) {
    // The folder cannot be created: a plain file stands where it should be.
    WriteFile(folder / "blocker", "x");
    // Opening counts this as a missing file and stays silent; the trouble shows when the first
    // write tries to make the folder.
    FileSettingsStore unplaceable = Open(folder / "blocker" / "settings.txt");
    EXPECT_TRUE(warnings.empty());
    unplaceable.Set("music", 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((folder / "blocker").string()), std::string::npos) << warnings[0];
    EXPECT_EQ(unplaceable.Get("music"), 1);

    // A folder put in place of the file after loading cannot be renamed over.
    warnings.clear();
    WriteFile(file, "sfx=1\n");
    // The values are loaded while the file is still good, so the failure below is one of writing
    // alone.
    FileSettingsStore store = Open(file);
    fs::remove(file);
    fs::create_directory(file);
    store.Set("music", 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot replace settings file " + file.string()), std::string::npos)
        << warnings[0];
    // The system's own text for renaming a file onto a folder must be part of the warning.
    EXPECT_NE(warnings[0].find(std::system_category().message(EISDIR)), std::string::npos) << warnings[0];
    EXPECT_EQ(ValuesOf(store, {"sfx", "music"}), (Values{{"music", 0}, {"sfx", 1}}));
    // The failed attempt must also clear up its temporary file.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"blocker", "settings.txt"}));

    // Once writing works again the next write stores everything.
    fs::remove(file);
    // music was set while writing failed, yet this Save stores it, since memory kept the value.
    store.Save();
    EXPECT_EQ(ReadFile(file), "music=0\nsfx=1\n");
}

TEST_F(FileSettingsStoreTest, WritesGoThroughSymlinksToTheirTargetAndKeepItsMode) {
    const fs::path real = folder / "real" / "settings.txt";
    const fs::path other = folder / "other-link";
    const struct Case {
        const char* name;
        fs::path linkTo;  // empty: no link, the file itself
        bool targetExists;
    } cases[] = {
        {"plain file", {}, true},
        {"relative link", "real/settings.txt", true},
        {"absolute link", real, true},
        {"link to a link", "other-link", true},
        {"dangling link", "real/settings.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        fs::remove_all(folder / "real");
        // remove takes away a link itself and not what it points to, so the target's folder is
        // cleared separately above.
        fs::remove(file);
        fs::remove(other);
        fs::create_directories(folder / "real");
        // Where the content must end up: the far end of the links, or the file itself when there
        // is no link.
        const fs::path target = c.linkTo.empty() ? file : real;
        if (c.targetExists) {
            WriteFile(target, "sfx=1\n");
            // This is 0640, which differs from the 0644 a new file gets under the common umask of
            // 022, so a lost mode would show.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        if (!c.linkTo.empty()) fs::create_symlink(c.linkTo, file);
        // Made in each case, though one case alone goes through it, so that the folder listing
        // below is the same for all.
        fs::create_symlink("real/settings.txt", other);

        FileSettingsStore store = Open(file);
        store.Set("music", 0);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // sfx=1 in the result shows that the old content was read through the link before it was
        // written back.
        EXPECT_EQ(ReadFile(target), c.targetExists ? "music=0\nsfx=1\n" : "music=0\n");
        // symlink_status does not follow links, so this proves that a real file stands at the
        // target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        if (c.targetExists) {
            EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
        }
        if (!c.linkTo.empty()) {
            // The link must keep its exact text: a relative one stays relative, and it is not
            // replaced by a plain file.
            EXPECT_EQ(fs::read_symlink(file), c.linkTo);
        }
        EXPECT_EQ(Entries(folder), (std::vector<std::string>{"other-link", "real", "settings.txt"}));
        // One entry means that no temporary file stayed beside the target; without a link nothing
        // may be written here at all.
        EXPECT_EQ(Entries(folder / "real").size(), c.linkTo.empty() ? 0u : 1u);
    }
}

TEST_F(FileSettingsStoreTest, ANewFileGetsTheUsualModeLessTheUmask) {
    // The umask belongs to the whole process, so it is put back before the check. A new file asks
    // for 0666, and 027 takes away group write and all rights of others, which leaves 0640.
    const mode_t umask = ::umask(027);
    Open(file).Set("music", 1);
    ::umask(umask);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
}

TEST_F(FileSettingsStoreTest, SymlinksInALoopAreRefusedWithTheReason) {
    // The link names itself, so following it never reaches a file.
    fs::create_symlink("settings.txt", file);
    FileSettingsStore store = Open(file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::system_category().message(ELOOP)), std::string::npos) << warnings[0];
    // As with other unreadable paths, the store has said so once, stays quiet on writes and leaves
    // the link in place.
    store.Set("music", 1);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(file));
}

TEST_F(FileSettingsStoreTest, KeysThatWouldNotReadBackAreRefused) {
    FileSettingsStore store = Open(file);
    // An empty name has no key, an equals sign or a line break would split the line in the wrong
    // place, and spaces at the ends are trimmed on reading.
    for (const char* key : {"", "a=b", "line\nbreak", " lead", "trail "}) {
        SCOPED_TRACE(key);
        warnings.clear();
        store.Set(key, 1);
        EXPECT_EQ(warnings.size(), 1u);
        // A refused key is not kept in memory either, so the program cannot rely on a value that
        // would be gone after a restart.
        EXPECT_FALSE(store.Get(key).has_value());
    }
    // No key was accepted, so there was nothing to write and no file may appear.
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace twintilt
