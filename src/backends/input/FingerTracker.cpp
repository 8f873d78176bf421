/*
 * Keeps a list of fingers that the event calls only mark, and turns the marks into touches once a
 * frame in Deliver. A finger is matched by its source until it is released, then stays in the list
 * until its last phase has gone out. Events between two Deliver calls therefore merge into at most
 * one phase per finger.
 */
#include "backends/input/FingerTracker.h"

#include <algorithm>

#include "platform/Input.h"

namespace twintilt {

// Released fingers are passed over, so a source pressed again before Deliver has reported its end
// starts a second finger instead of reviving the first.
FingerTracker::Finger* FingerTracker::Find(std::int64_t source) {
    for (Finger& finger : fingers) {
        if (finger.source == source && !finger.released) return &finger;
    }
    return nullptr;
}

bool FingerTracker::IsDown(std::int64_t source) const {
    return std::any_of(fingers.begin(), fingers.end(),
                       [source](const Finger& f) { return f.source == source && !f.released; });
}

// Fingers released but not yet reported still hold their ids: with 0 and 2 in the list the next
// finger gets 1.
int FingerTracker::FreeId() const {
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.fingerId == id; }))
        ++id;
    return id;
}

void FingerTracker::Down(std::int64_t source, Vector2 position) {
    if (Finger* finger = Find(source)) {
        finger->position = position;  // a repeated down (lost up event) just moves it
        finger->moved = true;
        return;
    }
    Finger finger;
    finger.source = source;
    finger.fingerId = FreeId();
    finger.position = position;
    fingers.push_back(finger);
}

void FingerTracker::Move(std::int64_t source, Vector2 position) {
    if (Finger* finger = Find(source)) {
        // Stays set once true, so a finger that moves away and back within a frame still reports
        // Moved.
        finger->moved = finger->moved || !(finger->position == position);
        finger->position = position;
    }
}

void FingerTracker::Up(std::int64_t source, Vector2 position) {
    if (Finger* finger = Find(source)) {
        finger->position = position;
        finger->released = true;
    }
}

void FingerTracker::Cancel(std::int64_t source) {
    if (Finger* finger = Find(source)) {
        finger->released = true;
        finger->canceled = true;
    }
}

// Also turns an end still waiting to be reported into a canceled one.
void FingerTracker::CancelAll() {
    for (Finger& finger : fingers) {
        finger.released = true;
        finger.canceled = true;
    }
}

void FingerTracker::Deliver(Input& input) {
    for (Finger& finger : fingers) {
        TouchPhase phase = TouchPhase::Stationary;
        // Checked before the release, so a tap that went down and up since the last call gives
        // Began now, at the position of the up, and Ended on the next call.
        if (!finger.announced) {
            // A finger canceled before it was ever seen never shows up.
            if (finger.canceled) continue;
            phase = TouchPhase::Began;
            finger.announced = true;
        } else if (finger.released) {
            phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (finger.moved) {
            phase = TouchPhase::Moved;
        }
        finger.moved = false;
        input.AddTouch({finger.fingerId, phase, finger.position});
        finger.done = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    }
    // Fingers reported as ended (and canceled ones never announced) are gone.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                 [](const Finger& f) { return f.done || (f.canceled && !f.announced); }),
                  fingers.end());
}

}  // namespace twintilt
