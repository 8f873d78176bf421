#pragma once

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Input.h"

namespace twintilt {

// A device that takes a player's inputs from code instead of from a person: what the autopilot
// plays with, on the headless device and in the browser alike.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    // The gravity the device reports from the next frame on, until set again.
    virtual void SetGravity(Vector3 value) = 0;
    // A touch delivered with the next frame's input, in screen pixels from the bottom left.
    virtual void QueueTouch(const Touch& touch) = 0;
    // The screen's size in pixels, as the next frame will report it.
    [[nodiscard]] virtual Vector2 ScreenSize() const = 0;

protected:
    InputFeed() = default;
    InputFeed(const InputFeed&) = default;
    InputFeed& operator=(const InputFeed&) = default;
};

}  // namespace twintilt
