/*
 * Breaks one thing at a time in a private copy of the game's data and checks that building a
 * ContentWorld from it fails with a message naming the file and the field. A table row holds an
 * edit and the texts the message must contain; the loop makes a fresh DataCopy, applies the edit
 * and hands the directory to BuildMessage, which turns a ContentError into a string. An empty
 * string means a successful build, which the last two tests ask for. Many edits address entries by
 * index, so reordering the data can invalidate rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the real data/ in a fresh temporary directory, removed afterwards.
class DataCopy {
public:
    DataCopy() {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for copies made within one process.
        static std::atomic<int> counter{0};
        directory = fs::temp_directory_path() /
                    ("twintilt_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // An earlier process with the same id may have left its directory behind, and fs::copy
        // without an overwrite option reports an error for files that already exist.
        fs::remove_all(directory);
        fs::copy(ContentWorld::DataDirectory(), directory, fs::copy_options::recursive);
    }
    ~DataCopy() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    // Two objects sharing a directory would both remove it, the first while the other might still
    // need it.
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    [[nodiscard]] json Read(const std::string& file) const {
        std::ifstream in(directory / file);
        // Malformed or absent input makes parse throw, so a row that edits a file it has already
        // damaged fails loudly.
        return json::parse(in);
    }
    void Write(const std::string& file, const json& value) const { WriteText(file, value.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        // The stream closes when the function returns, so the text is on disk before a
        // ContentWorld reads it.
        std::ofstream out(directory / file, std::ios::trunc);
        out << text;
    }
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json value = Read(file);
        change(value);
        Write(file, value);
    }
    // Like Edit, for numbers no JSON library writes: the change stores kRawMarker where the
    // literal `raw` (such as 1e400) goes.
    void EditRaw(const std::string& file, const std::function<void(json&)>& change,
                 const std::string& raw) const {
        json value = Read(file);
        change(value);
        std::string text = value.dump(2);
        // The marker is stored as a JSON string, so dump writes it with quotes. The quotes are
        // part of the search text and go too, which turns "health": "raw number" into "health":
        // 1e400, a bare number.
        const std::string quoted = "\"" + std::string(kRawMarker) + "\"";
        // Replaces the first marker found. A change that stores no marker makes find return npos,
        // and replace then throws std::out_of_range instead of writing an unbroken file.
        text.replace(text.find(quoted), quoted.size(), raw);
        WriteText(file, text);
    }

    static constexpr const char* kRawMarker = "raw number";

    fs::path directory;
};

// One row of the table. The edit gets a const DataCopy because it changes files on disk and not
// the object; `what` serves to label failures.
struct BrokenCase {
    const char* what;
    std::function<void(const DataCopy&)> breakIt;
    std::vector<std::string> expected;  // parts of the message: the file, the field, what was expected
};

std::string BuildMessage(const DataCopy& data) {
    try {
        // The world is built for its constructor alone and is destroyed at once. Exceptions other
        // than ContentError pass through and fail the running test.
        ContentWorld content({}, data.directory);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "";
}

TEST(BrokenData, EachStopsStartUpWithAMessageNamingFileAndField) {
    const std::vector<BrokenCase> cases{
        {"missing file",
         [](const DataCopy& d) { fs::remove(d.directory / "weapons.json"); },
         {"weapons.json", "cannot be read"}},
        {"directory in place of a file",
         [](const DataCopy& d) {
             // The file has to go first, because a directory cannot be created over it. The name
             // still exists afterwards, so a loader that tested for existence alone would accept
             // it.
             fs::remove(d.directory / "weapons.json");
             fs::create_directory(d.directory / "weapons.json");
         },
         {"weapons.json", "cannot be read (missing or not a file)"}},
        {"bad JSON",
         [](const DataCopy& d) { d.WriteText("enemies.json", "{ \"kinds\": [ {"); },
         {"enemies.json", "kinds[0]", "not valid JSON"}},
        {"wrong type",
         [](const DataCopy& d) { d.Edit("enemies.json", [](json& j) { j["kinds"][0]["health"] = "two"; }); },
         {"enemies.json", "kinds[0].health", "expected an integer"}},
        {"missing field",
         [](const DataCopy& d) {
             d.Edit("weapons.json", [](json& j) { j["weapons"][1].erase("cooldown"); });
         },
         {"weapons.json", "weapons[1].cooldown", "missing"}},
        {"negative size",
         [](const DataCopy& d) {
             // One bad component is enough: the width is negative while the height stays valid.
             // The braces make a JSON array of two numbers.
             d.Edit("player.json", [](json& j) { j["shooters"]["playerTwo"]["bodySize"] = {-1.6, 2.4}; });
         },
         {"player.json", "shooters.playerTwo.bodySize", "sizes above 0"}},
        {"negative count",
         [](const DataCopy& d) { d.Edit("effects.json", [](json& j) { j["bloodSplats"]["count"] = -3; }); },
         {"effects.json", "bloodSplats.count", "at least 1"}},
        {"unknown collection",
         [](const DataCopy& d) {
             d.Edit("enemies.json", [](json& j) { j["projectiles"]["sprite"]["collection"] = "nowhere"; });
         },
         {"enemies.json", "projectiles.sprite.collection", "unknown sprite collection \"nowhere\""}},
        {"unknown frame",
         [](const DataCopy& d) {
             d.Edit("layout.json", [](json& j) { j["pause"]["title"]["sprite"]["frame"] = "x"; });
         },
         {"layout.json", "pause.title.sprite.frame", "no frame \"x\""}},
        {"unknown curve",
         [](const DataCopy& d) {
             d.Edit("enemies.json", [](json& j) { j["spawning"]["spawnCapCurve"] = "nope"; });
         },
         {"enemies.json", "spawning.spawnCapCurve", "unknown curve \"nope\""}},
        {"unknown sound group",
         [](const DataCopy& d) {
             d.Edit("weapons.json", [](json& j) { j["weapons"][0]["sfxGroup"] = "kazoo"; });
         },
         {"weapons.json", "weapons[0].sfxGroup", "unknown sound group \"kazoo\""}},
        {"unknown particle pool",
         [](const DataCopy& d) {
             d.Edit("player.json", [](json& j) { j["rig"]["explosionPfx"] = "confetti"; });
         },
         {"player.json", "rig.explosionPfx", "unknown particle pool \"confetti\""}},
        {"duplicate weapon",
         [](const DataCopy& d) {
             // Weapon 0 already has this name, and the error is expected at the later entry, the
             // one that repeats it.
             d.Edit("weapons.json", [](json& j) { j["weapons"][2]["name"] = "rapid"; });
         },
         {"weapons.json", "weapons[2].name", "duplicate"}},
        {"shooter's own shot pool too small",
         [](const DataCopy& d) {
             // Pool sizes are checked against the shots that can be in flight at once. The rows
             // after this one test pools shared by both shooters, so 41 shots for one shooter make
             // 82 for two. Lowering a weapon's speed raises the need in the same way, and even at
             // 1e-30 the message must give a finite count.
             d.Edit("player.json", [](json& j) { j["shooters"]["playerOne"]["projectiles"]["count"] = 20; });
         },
         {"player.json", "shooters.playerOne.projectiles.count", "\"playerOne_shots\" holds 20",
          "at least 36"}},
        {"weapon shot pool too small for both shooters",
         [](const DataCopy& d) { d.Edit("weapons.json", [](json& j) { j["weapons"][0]["count"] = 41; }); },
         {"weapons.json", "weapons[0].count", "\"rapid_shots\" holds 41", "at least 82"}},
        {"slower weapon shots stay longer in flight",
         [](const DataCopy& d) { d.Edit("weapons.json", [](json& j) { j["weapons"][2]["speed"] = 8.0; }); },
         {"weapons.json", "weapons[2].count", "\"rocket_shots\" holds 18", "at least 32"}},
        {"weapon shots so slow that no pool could hold them",
         [](const DataCopy& d) { d.Edit("weapons.json", [](json& j) { j["weapons"][1]["speed"] = 1e-30; }); },
         {"weapons.json", "weapons[1].count", "\"lance_shots\" holds 14", "at least 2050"}},
        {"weapon firing every frame",
         [](const DataCopy& d) {
             // Tests the bound itself: "above 0" has to exclude 0 and not just negative values.
             d.Edit("weapons.json", [](json& j) { j["weapons"][1]["cooldown"] = 0.0; });
         },
         {"weapons.json", "weapons[1].cooldown", "above 0"}},
        {"duplicate frame",
         [](const DataCopy& d) {
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][1]["name"] = "0"; });
         },
         {"sprites.json", "collections[0].frames[1]", "duplicate name \"0\""}},
        {"frame without its art",
         [](const DataCopy& d) {
             // The expected texts tie the index to a name: frame 10 must be "dot" here and frame
             // 22 must be "splash" in the rows below. Inserting a frame before them in
             // sprites.json means updating these rows.
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][10].erase("art"); });
         },
         {"sprites.json", "collections[0].frames[10]", "frame \"dot\" names no \"art\"", "gameLogo"}},
        {"unknown art",
         [](const DataCopy& d) {
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][22]["art"] = "poster"; });
         },
         {"sprites.json", "collections[0].frames[22].art", "frame \"splash\": unknown art \"poster\"",
          "expected one of empty, digit,"}},
        {"art named in another case",
         [](const DataCopy& d) {
             // Art names are matched with their case, so a capital letter is enough to make one
             // unknown.
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][22]["art"] = "Splash"; });
         },
         {"sprites.json", "collections[0].frames[22].art", "unknown art \"Splash\""}},
        {"art that is not a string",
         [](const DataCopy& d) {
             // A wrong type must be reported as such, before the value is looked up among the art
             // names.
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][22]["art"] = 7; });
         },
         {"sprites.json", "collections[0].frames[22].art", "expected a string"}},
        {"clip the game plays is missing",
         [](const DataCopy& d) {
             d.Edit("animations.json", [](json& j) {
                 auto& clips = j["skeletons"][0]["clips"];
                 // The row relies on "block" being the last clip of the first skeleton. The edit
                 // is in animations.json, but the error is expected in player.json, at the shooter
                 // that needs the clip.
                 clips.erase(clips.end() - 1);  // the shooter's "block"
             });
         },
         {"player.json", "shooters.playerOne.skeleton", "no clip \"block\""}},
        {"fewer enemies of a kind than its cap",
         [](const DataCopy& d) { d.Edit("enemies.json", [](json& j) { j["kinds"][2]["count"] = 2; }); },
         {"enemies.json", "kinds", "at least 3 enemies of class EnemyTeleport"}},
        {"unknown enemy class",
         [](const DataCopy& d) {
             d.Edit("enemies.json", [](json& j) { j["kinds"][1]["class"] = "EnemyGhost"; });
         },
         {"enemies.json", "kinds[1].class", "EnemyGhost"}},
        {"unknown easing",
         [](const DataCopy& d) {
             d.Edit("effects.json", [](json& j) { j["transitions"]["spiral"]["fadeInEase"] = "Wobbly"; });
         },
         {"effects.json", "transitions.spiral.fadeInEase", "unknown easing \"Wobbly\""}},
        {"number beyond a double",
         [](const DataCopy& d) {
             // A double ends near 1.8e308, so 1e400 cannot be held in a json value and has to be
             // spliced in as text. The 1e300 of a later row fits a double but not a float, which
             // ends near 3.4e38, so the plain Edit can write it.
             d.EditRaw(
                 "enemies.json", [](json& j) { j["kinds"][0]["health"] = DataCopy::kRawMarker; }, "1e400");
         },
         {"enemies.json", "kinds[0].health", "expected a number within the range of a float"}},
        {"number beyond a double inside nested arrays",
         [](const DataCopy& d) {
             // Both array positions must appear in the path, and the negative literal covers the
             // lower end of the range.
             d.EditRaw(
                 "curves.json", [](json& j) { j["spawnCap"][1][1] = DataCopy::kRawMarker; }, "-1e400");
         },
         {"curves.json", "spawnCap[1][1]", "expected a number within the range of a float"}},
        {"number beyond a float",
         [](const DataCopy& d) { d.Edit("player.json", [](json& j) { j["rig"]["waveSize"] = 1e300; }); },
         {"player.json", "rig.waveSize", "expected a number within the range of a float"}},
        {"integer beyond the signed range, which must not wrap round to -1",
         [](const DataCopy& d) {
             // This is 2^64 - 1, the largest unsigned 64-bit value. Its bits read as a signed
             // number give -1, which could pass for an ordinary order.
             d.Edit("enemies.json", [](json& j) { j["kinds"][0]["order"] = 18446744073709551615ULL; });
         },
         {"enemies.json", "kinds[0].order", "expected an integer from"}},
        {"figure frame missing from the skeleton's atlas",
         [](const DataCopy& d) {
             d.Edit("animations.json", [](json& j) { j["skeletons"][0]["figure"] = "grunt_body"; });
         },
         {"animations.json", "skeletons[0].figure",
          "expected a frame of the skeleton's atlas, not \"grunt_body\""}},
        {"clip too short to loop through",
         [](const DataCopy& d) {
             // The value is positive, so a check for "above 0" would let it through; the floor of
             // 0.01 is what stops it.
             d.Edit("animations.json", [](json& j) { j["skeletons"][0]["clips"][0]["duration"] = 1e-9; });
         },
         {"animations.json", "skeletons[0].clips[0].duration", "at least 0.01 seconds"}},
        {"tween slots beyond their maximum",
         [](const DataCopy& d) { d.Edit("scene.json", [](json& j) { j["tweenSlots"] = 1000000000; }); },
         {"scene.json", "tweenSlots", "at most 4096"}},
        {"player projectile pool beyond its maximum",
         [](const DataCopy& d) {
             // One more than the limit. Together with the build at 1024 in the last test, this
             // pins the maximum as inclusive.
             d.Edit("player.json",
                    [](json& j) { j["shooters"]["playerOne"]["projectiles"]["count"] = 1025; });
         },
         {"player.json", "shooters.playerOne.projectiles.count", "at most 1024"}},
        {"enemies of a kind beyond their maximum",
         [](const DataCopy& d) { d.Edit("enemies.json", [](json& j) { j["kinds"][0]["count"] = 100000; }); },
         {"enemies.json", "kinds[0].count", "at most 64"}},
        {"health beyond its maximum",
         [](const DataCopy& d) {
             // The largest 32-bit integer still fits the type, so it is the range check that has
             // to refuse it.
             d.Edit("enemies.json", [](json& j) { j["kinds"][3]["health"] = 2147483647; });
         },
         {"enemies.json", "kinds[3].health", "at most 1000"}},
        {"missing music clip",
         [](const DataCopy& d) {
             d.Edit("sounds.json", [](json& j) {
                 auto& music = j["music"];
                 for (auto it = music.begin(); it != music.end(); ++it) {
                     // The clip is found by name, so its position in the list does not matter.
                     // Erasing invalidates the iterator, and the break has to follow before the
                     // loop advances it. The error names the list as a whole, since an absent
                     // entry has no index.
                     if ((*it)["name"] == "action_loop") {
                         music.erase(it);
                         break;
                     }
                 }
             });
         },
         {"sounds.json", "music", "action_loop"}},
        {"sign text without its desktop wording",
         [](const DataCopy& d) {
             d.Edit("tutorial.json", [](json& j) { j["signs"]["captions"]["tiltLeft"].erase("desktop"); });
         },
         {"tutorial.json", "signs.captions.tiltLeft", "expected \"desktop\""}},
        {"sign text worded for touch and motion at once",
         [](const DataCopy& d) {
             // Assigning the key adds a touch wording next to the motion wording already there,
             // which makes the pair that is refused.
             d.Edit("layout.json", [](json& j) { j["tiltWarning"]["hint"]["text"]["touch"] = "TAP"; });
         },
         {"layout.json", "tiltWarning.hint.text", "either \"touch\" or \"motion\""}},
        {"unknown text anchor",
         [](const DataCopy& d) {
             d.Edit("layout.json", [](json& j) { j["options"]["rows"]["sfx"]["label"]["anchor"] = "up"; });
         },
         {"layout.json", "options.rows.sfx.label.anchor", "\"up\""}},
    };
    for (const BrokenCase& broken : cases) {
        // A new copy for each row keeps one row's damage out of the next.
        DataCopy data;
        broken.breakIt(data);
        const std::string message = BuildMessage(data);
        // The failure is recorded without ending the test, so the remaining rows still run. The
        // continue avoids a string of further failures from searching an empty message.
        if (message.empty()) {
            ADD_FAILURE() << broken.what << ": no ContentError";
            continue;
        }
        for (const std::string& part : broken.expected) {
            // The parts are looked for separately and in any position, so the wording between them
            // may change freely. The failure text shows the whole message for comparison.
            EXPECT_NE(message.find(part), std::string::npos)
                << broken.what << ": \"" << part << "\" not in: " << message;
        }
    }
}

// The baseline for the table: if the untouched copy did not build, the errors above could come
// from the data or the copying and not from the edits.
TEST(BrokenData, AnUntouchedCopyBuilds) {
    DataCopy data;
    EXPECT_EQ(BuildMessage(data), "");
}

// The accepting side of the limits in the table: 1024 shots, 4096 tween slots, 64 enemies of a
// kind and a clip of 0.01 s must pass, where 1025 shots or a shorter clip are refused.
TEST(BrokenData, CountsAtTheirMaximumsBuild) {
    DataCopy data;
    data.Edit("player.json", [](json& j) {
        j["shooters"]["playerOne"]["projectiles"]["count"] = 1024;
        j["shooters"]["playerTwo"]["projectiles"]["count"] = 1024;
    });
    data.Edit("scene.json", [](json& j) { j["tweenSlots"] = 4096; });
    data.Edit("enemies.json", [](json& j) {
        j["kinds"][0]["count"] = 64;
        j["spawnAngles"]["restrictionAngle"] = 0;
    });
    data.Edit("animations.json", [](json& j) { j["skeletons"][0]["clips"][0]["duration"] = 0.01; });
    // The edits share one build. Comparing with "" makes a failure print the error, which names
    // the field that was refused.
    EXPECT_EQ(BuildMessage(data), "");
}

}  // namespace
}  // namespace twintilt::testing
