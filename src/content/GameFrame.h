#pragma once

namespace twintilt {

class GameServicesBackend;
class Input;
class LeaderboardScreen;
class Scene;
struct GameSceneRefs;

// One frame of the game, the same wherever it runs (the window, `sim`, a replay's re-run, the
// browser's main loop): the scene's frame, then the leaderboard screen (closed by a touch that
// began in that frame), then the game services' waiting work. What a command adds around it (its
// input, screenshots, its own keys) stays the command's. The scene must outlive it.
class GameFrame {
public:
    GameFrame(Scene& scene, const GameSceneRefs& refs);

    void Run();

private:
    Scene* scene;
    const Input* input;
    GameServicesBackend* services;
    LeaderboardScreen* leaderboard;
};

}  // namespace twintilt
