/*
 * Queues a touch's beginning as soon as a tap is made and remembers it in `down`, so that the next
 * Lift can queue its end with the same finger id and point.
 */
#include "autopilot/Taps.h"

#include "content/GameScene.h"
#include "platform/InputFeed.h"

namespace twintilt {

namespace {
constexpr std::size_t kTapsPerFrame = 4;  // more than any player of this program makes
}  // namespace

Taps::Taps(InputFeed& feed, int firstFinger) : device(&feed), nextFinger(firstFinger) {
    down.reserve(kTapsPerFrame);
}

void Taps::Lift() {
    for (Touch touch : down) {
        touch.phase = TouchPhase::Ended;
        device->QueueTouch(touch);
    }
    // Clearing keeps the capacity, so later taps reuse the reserved memory.
    down.clear();
}

void Taps::At(Vector2 point) {
    const Touch touch{nextFinger++, TouchPhase::Began, point};
    device->QueueTouch(touch);
    down.push_back(touch);
}

bool Taps::Press(const NamedButton& button) {
    if (!button.IsLive()) return false;
    At(button.ScreenPoint());
    return true;
}

}  // namespace twintilt
