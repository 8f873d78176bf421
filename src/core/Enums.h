#pragma once

namespace twintilt {

enum class GameState_t {
    Splash = 0,
    MainMenu = 1,
    Tutorial = 2,
    TutorialDone = 3,
    Session = 4,
    Pause = 5,
    GameOver = 6
};

// Whose projectile it is, and whose projectiles hurt a hit box.
enum class ProjectileType_t { Enemy = 0, Player = 1 };

[[nodiscard]] const char* ToString(GameState_t state);

}  // namespace twintilt
