/*
 * Checks that WebStorageSettings keeps integer options in a text file of key=value lines, hands
 * each change on through a sync callback, and reads back what it can from a damaged file. Both
 * tests compare whole file contents, so they also fix the format: keys in sorted order, one to a
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/web/WebStorageSettings.h"
#include "support/ScratchFolder.h"

namespace twintilt::testing {
namespace {

std::string ReadFile(const std::filesystem::path& at) {
    std::ifstream in(at, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(WebStorageSettingsTest, OptionsSurviveAReloadAndEveryWriteIsHandedOnAfterTheFileHoldsIt) {
    ScratchFolder folder("web-settings");
    const std::filesystem::path file = folder / "settings.txt";
    std::vector<std::string> seenAtSync;
    // Reading the file inside the callback records what was on disk at that moment, so a sync that
    // ran before the write would show the older contents.
    const auto sync = [&] { seenAtSync.push_back(ReadFile(file)); };
    {
        WebStorageSettings settings(file, {}, sync);
        settings.Set("musicPref", -1);
        settings.Set("tutorialDone", 1);
        settings.Delete("musicPref");
        settings.Set("sfxPref", -1);
    }
    // Four changes give four snapshots, and destroying the settings object adds none. The last one
    // shows sfxPref sorted ahead of tutorialDone although it was set later.
    EXPECT_EQ(seenAtSync, (std::vector<std::string>{"musicPref=-1\n", "musicPref=-1\ntutorialDone=1\n",
                                                    "tutorialDone=1\n", "sfxPref=-1\ntutorialDone=1\n"}));
    const WebStorageSettings reloaded(file, {}, {});
    EXPECT_EQ(reloaded.Get("sfxPref"), -1);
    EXPECT_EQ(reloaded.Get("tutorialDone"), 1);
    // A deleted key reads back as no value, not as zero.
    EXPECT_FALSE(reloaded.Get("musicPref"));
}

TEST(WebStorageSettingsTest, ADamagedFileKeepsItsGoodLinesAndNamesTheBadOnes) {
    ScratchFolder folder("web-settings");
    const std::filesystem::path file = folder / "settings.txt";
    std::ofstream(file, std::ios::binary) << "shakePref=-1\nwavefxPref=banana\n\x01\x02\nvibrationPref=-1";
    std::vector<std::string> warnings;
    int syncs = 0;
    WebStorageSettings settings(
        file, [&](const std::string& text) { warnings.push_back(text); }, [&] { ++syncs; });
    EXPECT_EQ(settings.Get("shakePref"), -1);
    EXPECT_EQ(settings.Get("vibrationPref"), -1);
    EXPECT_FALSE(settings.Get("wavefxPref"));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("settings.txt:2"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("settings.txt:3"), std::string::npos) << warnings[1];
    EXPECT_EQ(syncs, 0) << "reading writes nothing";
    settings.Set("musicPref", -1);
    // A write replaces the whole file with the options held in memory, so the two bad lines
    // disappear and the last line gains its newline.
    EXPECT_EQ(ReadFile(file), "musicPref=-1\nshakePref=-1\nvibrationPref=-1\n");
    EXPECT_EQ(syncs, 1);
}

}  // namespace
}  // namespace twintilt::testing
