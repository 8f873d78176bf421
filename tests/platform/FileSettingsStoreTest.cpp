#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSettingsStore.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using Values = std::map<std::string, int>;

class FileSettingsStoreTest : public ::testing::Test {
protected:
    FileSettingsStoreTest() {
        std::random_device entropy;
        folder = fs::temp_directory_path() /
                 ("twintilt-settings-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        fs::create_directories(folder);
        file = folder / "settings.txt";
    }
    ~FileSettingsStoreTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    FileSettingsStore Open(const fs::path& at) {
        return FileSettingsStore(at, [this](const std::string& text) { warnings.push_back(text); });
    }
    void WriteFile(const fs::path& at, const std::string& bytes) {
        std::ofstream out(at, std::ios::binary);
        out << bytes;
    }
    static std::string ReadFile(const fs::path& at) {
        std::ifstream in(at, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static Values ValuesOf(const FileSettingsStore& store, std::initializer_list<const char*> keys) {
        Values found;
        for (const char* key : keys) {
            if (const auto value = store.Get(key)) found[key] = *value;
        }
        return found;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    fs::path file;
    std::vector<std::string> warnings;
};

TEST_F(FileSettingsStoreTest, ValuesSurviveAReopenInSortedOrderWithNoTemporaryFileLeft) {
    {
        FileSettingsStore store = Open(file);
        EXPECT_FALSE(store.Get("music").has_value());
        store.Set("sfx", 1);
        store.Set("music", 0);
        store.Set("best", INT_MIN);
        store.Set("tutorialDone", INT_MAX);
        store.Set("sfx", -3);
        store.Delete("best");
        store.Delete("never stored");
    }
    EXPECT_EQ(ReadFile(file), "music=0\nsfx=-3\ntutorialDone=2147483647\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.txt"});

    FileSettingsStore reopened = Open(file);
    EXPECT_EQ(ValuesOf(reopened, {"music", "sfx", "best", "tutorialDone"}),
              (Values{{"music", 0}, {"sfx", -3}, {"tutorialDone", INT_MAX}}));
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
        ASSERT_EQ(warnings.size(), c.warnedLines.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(file.string() + ":" + std::to_string(c.warnedLines[i]) + ":"),
                      std::string::npos)
                << warnings[i];
        }
    }
}

TEST_F(FileSettingsStoreTest, MissingFileIsSilentAndItsFolderIsCreatedOnWrite) {
    const fs::path nested = folder / "a" / "b" / "settings.txt";
    FileSettingsStore store = Open(nested);
    EXPECT_TRUE(warnings.empty());
    store.Set("music", 1);
    EXPECT_EQ(ReadFile(nested), "music=1\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FileSettingsStoreTest, DirectoryInPlaceOfTheFileWarnsAndKeepsValuesInMemory) {
    fs::create_directory(file);
    FileSettingsStore store = Open(file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
    store.Set("music", 1);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(store.Get("music"), 1);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.txt"});
}

TEST_F(FileSettingsStoreTest, FailedWritesWarnAndLoseNothing) {
    // The folder cannot be created: a plain file stands where it should be.
    WriteFile(folder / "blocker", "x");
    FileSettingsStore unplaceable = Open(folder / "blocker" / "settings.txt");
    unplaceable.Set("music", 1);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(unplaceable.Get("music"), 1);

    // The temporary file cannot be written: the old file stays whole, memory has both keys.
    warnings.clear();
    WriteFile(file, "sfx=1\n");
    FileSettingsStore store = Open(file);
    fs::create_directory(folder / "settings.txt.tmp");
    store.Set("music", 0);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(ValuesOf(store, {"sfx", "music"}), (Values{{"music", 0}, {"sfx", 1}}));
    EXPECT_EQ(ReadFile(file), "sfx=1\n");

    // Once writing works again the next write stores everything.
    fs::remove(folder / "settings.txt.tmp");
    store.Save();
    EXPECT_EQ(ReadFile(file), "music=0\nsfx=1\n");
}

TEST_F(FileSettingsStoreTest, KeysThatWouldNotReadBackAreRefused) {
    FileSettingsStore store = Open(file);
    for (const char* key : {"", "a=b", "line\nbreak", " lead", "trail "}) {
        SCOPED_TRACE(key);
        warnings.clear();
        store.Set(key, 1);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(store.Get(key).has_value());
    }
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace twintilt
