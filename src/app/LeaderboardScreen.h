#pragma once

#include <array>

namespace twintilt {

class AssetLibrary;
class GameObject;
class LeaderboardDisplay;
class Scene;
class TextMesh;
struct GameSceneRefs;

// The local leaderboard (the desktop's and the browser's): the best ten times over the interface, the latest
// run highlighted, runs whose replay re-ran to the same time marked "VERIFIED", shown while the local game
// services say so and closed by the next touch.
class LeaderboardScreen {
public:
    LeaderboardScreen(Scene& scene, AssetLibrary& assets);

    // After each frame: follow the services' flag and close on a touch that began this frame.
    void AfterFrame(LeaderboardDisplay& services, bool touchBegan);

private:
    void Fill(const LeaderboardDisplay& services);

    static constexpr int kRows = 10;
    GameObject* root = nullptr;
    TextMesh* notice = nullptr;
    TextMesh* warning = nullptr;
    std::array<TextMesh*, kRows> rows{};
    bool shown = false;
};

}  // namespace twintilt
