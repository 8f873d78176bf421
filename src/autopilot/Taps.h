#pragma once

#include <vector>

#include "core/Vector2.h"
#include "platform/Input.h"

namespace twintilt {

class InputFeed;
struct NamedButton;

// Taps on a device fed from code, as a finger makes them: each begins in one frame and ends in the
// next, with a finger id of its own. Nothing allocates per frame once built. The device must
// outlive it.
class Taps {
public:
    Taps(InputFeed& device, int firstFinger);

    // Ends the taps of the last frame; call it first in every frame.
    void Lift();
    // A tap at a point in screen pixels, from the bottom left.
    void At(Vector2 point);
    // A tap on the centre of the button, if it is live; true when it tapped.
    bool Press(const NamedButton& button);

private:
    InputFeed* device;
    std::vector<Touch> down;  // reserved
    int nextFinger;
};

}  // namespace twintilt
