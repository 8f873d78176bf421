/*
 * Turns a game state into a fixed text. The switch has no default, so a compiler can warn about an
 * unhandled state.
 */
#include "core/Enums.h"

namespace twintilt {

const char* ToString(GameState_t state) {
    switch (state) {
        case GameState_t::Splash:
            return "Splash";
        case GameState_t::MainMenu:
            return "MainMenu";
        case GameState_t::Tutorial:
            return "Tutorial";
        case GameState_t::TutorialDone:
            return "TutorialDone";
        case GameState_t::Session:
            return "Session";
        case GameState_t::Pause:
            return "Pause";
        case GameState_t::GameOver:
            return "GameOver";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "Unknown";
}

}  // namespace twintilt
