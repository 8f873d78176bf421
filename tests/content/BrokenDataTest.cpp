#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentWorld.h"
#include "content/ContentError.h"

namespace twintilt::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the real data/ in a fresh temporary directory, removed afterwards.
class DataCopy {
public:
    DataCopy() {
        static std::atomic<int> counter{0};
        directory = fs::temp_directory_path() /
                    ("twintilt_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(directory);
        fs::copy(ContentWorld::DataDirectory(), directory, fs::copy_options::recursive);
    }
    ~DataCopy() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    [[nodiscard]] json Read(const std::string& file) const {
        std::ifstream in(directory / file);
        return json::parse(in);
    }
    void Write(const std::string& file, const json& value) const { WriteText(file, value.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream out(directory / file, std::ios::trunc);
        out << text;
    }
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json value = Read(file);
        change(value);
        Write(file, value);
    }

    fs::path directory;
};

struct BrokenCase {
    const char* what;
    std::function<void(const DataCopy&)> breakIt;
    std::vector<std::string> expected;  // parts of the message: the file, the field, what was expected
};

std::string BuildMessage(const DataCopy& data) {
    try {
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
        {"bad JSON",
         [](const DataCopy& d) { d.WriteText("enemies.json", "{ \"kinds\": [ {"); },
         {"enemies.json", "not valid JSON"}},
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
             d.Edit("weapons.json", [](json& j) { j["weapons"][2]["name"] = "rapid"; });
         },
         {"weapons.json", "weapons[2].name", "duplicate"}},
        {"shooter's own shot pool too small",
         [](const DataCopy& d) {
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
        {"weapon firing every frame",
         [](const DataCopy& d) {
             d.Edit("weapons.json", [](json& j) { j["weapons"][1]["cooldown"] = 0.0; });
         },
         {"weapons.json", "weapons[1].cooldown", "above 0"}},
        {"duplicate frame",
         [](const DataCopy& d) {
             d.Edit("sprites.json", [](json& j) { j["collections"][0]["frames"][1]["name"] = "0"; });
         },
         {"sprites.json", "collections[0].frames[1]", "duplicate name \"0\""}},
        {"clip the game plays is missing",
         [](const DataCopy& d) {
             d.Edit("animations.json", [](json& j) {
                 auto& clips = j["skeletons"][0]["clips"];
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
        {"missing music clip",
         [](const DataCopy& d) {
             d.Edit("sounds.json", [](json& j) {
                 auto& music = j["music"];
                 for (auto it = music.begin(); it != music.end(); ++it) {
                     if ((*it)["name"] == "action_loop") {
                         music.erase(it);
                         break;
                     }
                 }
             });
         },
         {"sounds.json", "music", "action_loop"}},
    };
    for (const BrokenCase& broken : cases) {
        DataCopy data;
        broken.breakIt(data);
        const std::string message = BuildMessage(data);
        ASSERT_FALSE(message.empty()) << broken.what << ": no ContentError";
        for (const std::string& part : broken.expected) {
            EXPECT_NE(message.find(part), std::string::npos)
                << broken.what << ": \"" << part << "\" not in: " << message;
        }
    }
}

TEST(BrokenData, AnUntouchedCopyBuilds) {
    DataCopy data;
    EXPECT_EQ(BuildMessage(data), "");
}

}  // namespace
}  // namespace twintilt::testing
