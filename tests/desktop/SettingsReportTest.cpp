/*
 * Checks what a player is told about a damaged, missing or unreadable settings file, and that the
 * store still works afterwards. Opening gathers the damaged lines into one warning, while a later
 * failure to write is reported when it happens. The tests write raw bytes, open the store, then
 * compare the warnings, the values and the bytes left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SettingsReport.h"
#include "support/ScratchFolder.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

class SettingsReportTest : public ::testing::Test {
protected:
    std::unique_ptr<FileSettingsStore> Open() {
        return SettingsReport::Open(file, [this](const std::string& text) { warnings.push_back(text); });
    }
    void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    [[nodiscard]] std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    ScratchFolder scratch;
    // The twintilt folder does not exist at first: a test either creates it or leaves that to the
    // first Set().
    fs::path file = scratch.Path() / "twintilt" / "settings";
    std::vector<std::string> warnings;
};

TEST_F(SettingsReportTest, ADamagedFileIsReportedOnceAndEverySoundKeyIsKept) {
    fs::create_directories(file.parent_path());
    const std::string damaged =
        "sfx=0\n"
        "garbage without equals\n"
        "music=1\n"
        "=5\n"
        "wave=banana\n"
        "shake=99999999999999\n"
        "\x01\x02\xff\n"
        "vibration=0\n";
    Write(damaged);
    const auto store = Open();

    ASSERT_EQ(warnings.size(), 1u);
    const std::string& report = warnings[0];
    EXPECT_NE(report.find("settings file " + file.string() + ": 5 damaged lines ignored"), std::string::npos)
        << report;
    EXPECT_NE(report.find("line 2: expected key=value, line 4: empty key, line 5: value is not an integer"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("and 2 more"), std::string::npos) << report;
    // The whole report has to fit on one line of a log.
    EXPECT_EQ(report.find('\n'), std::string::npos);

    EXPECT_EQ(store->Get("sfx"), 0);
    EXPECT_EQ(store->Get("music"), 1);
    EXPECT_EQ(store->Get("vibration"), 0);
    // Damaged keys fall back to the game's defaults, and the file stays as it was until a change.
    EXPECT_FALSE(store->Get("wave").has_value());
    EXPECT_FALSE(store->Get("shake").has_value());
    // Loading does not rewrite the file, so the player can still repair the damaged lines by hand.
    EXPECT_EQ(Read(), damaged);
}

TEST_F(SettingsReportTest, ASoundOrMissingFileSaysNothingAndLaterWarningsPassThrough) {
    auto fresh = Open();
    EXPECT_TRUE(warnings.empty());
    fresh->Set("sfx", 1);  // creates the folder and the file
    EXPECT_EQ(Read(), "sfx=1\n");

    // The first store is gone before the second opens, so the value read below has to come from
    // the file.
    fresh.reset();
    const auto reopened = Open();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(reopened->Get("sfx"), 1);

    // A write that fails after loading is reported as it happens.
    fs::remove(file);
    // A folder in the file's place makes the replacement fail whatever rights the user running the
    // test has.
    fs::create_directories(file);
    reopened->Set("music", 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot replace settings file"), std::string::npos) << warnings[0];
}

TEST_F(SettingsReportTest, OneDamagedLineAndAnUnreadableFileAreWordedForWhatTheyAre) {
    fs::create_directories(file.parent_path());
    Write("sfx=1\nmusic=\n");
    (void)Open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(": 1 damaged line ignored (line 2: value is not an integer)"),
              std::string::npos)
        << warnings[0];

    warnings.clear();
    fs::remove(file);
    // A folder cannot be read as a file, so this is told as a read failure, not as damaged lines.
    fs::create_directories(file);
    (void)Open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot read settings file"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("damaged line"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace twintilt
