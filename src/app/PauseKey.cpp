/*
 * Tries the pause button before the back button and returns the screen point of the first that is
 * live.
 */
#include "app/PauseKey.h"

#include "app/Taps.h"
#include "content/GameScene.h"

namespace twintilt {

std::optional<Vector2> PauseOrBackPoint(const GameSceneRefs& refs) {
    for (const char* name : {"pause", "pause.back"}) {
        const NamedButton* button = refs.Button(name);
        if (button != nullptr && Taps::IsLive(*button)) return button->ScreenPoint();
    }
    return std::nullopt;
}

}  // namespace twintilt
