/*
 * Plays finger taps on the headless device in two halves: At, or Press for a live button, queues
 * the touch's start, and a later Lift ends every touch still down.
 */
#include "app/Taps.h"

#include "backends/headless/HeadlessDevice.h"
#include "content/GameScene.h"
#include "platform/GameObject.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

namespace {
constexpr std::size_t kTapsPerFrame = 4;  // more than any player of this program makes
}  // namespace

Taps::Taps(HeadlessDevice& headless, int firstFinger) : device(&headless), nextFinger(firstFinger) {
    down.reserve(kTapsPerFrame);
}

// A button without a screenButton must have a worldButton, which is used unchecked.
bool Taps::IsLive(const NamedButton& button) {
    if (button.screenButton)
        return button.screenButton->isActive && button.screenButton->gameObject().activeInHierarchy();
    return button.worldButton->isActive && button.worldButton->gameObject().activeInHierarchy();
}

void Taps::Lift() {
    for (Touch touch : down) {
        touch.phase = TouchPhase::Ended;
        device->QueueTouch(touch);
    }
    // Forgetting them keeps the next Lift from ending them twice.
    down.clear();
}

void Taps::At(Vector2 point) {
    // Each tap takes a new finger number, so several can be down together.
    const Touch touch{nextFinger++, TouchPhase::Began, point};
    device->QueueTouch(touch);
    down.push_back(touch);
}

bool Taps::Press(const NamedButton& button) {
    if (!IsLive(button)) return false;
    At(button.ScreenPoint());
    return true;
}

}  // namespace twintilt
