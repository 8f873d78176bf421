#pragma once

#include <cstdint>
#include <vector>

#include "core/Vector2.h"

namespace twintilt {

class Input;

// Turns finger events (mouse button, touch screen, synthesised gamepad touches) into the touch
// list of each frame. Every finger reports one phase per frame: Began in the first frame after
// it went down, then Moved or Stationary, then Ended (or Canceled) in the frame after it went up,
// so a tap shorter than a frame still begins in one frame and ends in the next. Finger ids are
// the smallest free numbers from 0, as phones hand them out. Positions are screen pixels from
// the bottom left.
class FingerTracker {
public:
    void Down(std::int64_t source, Vector2 position);
    void Move(std::int64_t source, Vector2 position);
    void Up(std::int64_t source, Vector2 position);
    // The finger ends as canceled (the system took the touch over).
    void Cancel(std::int64_t source);
    // Every finger ends as canceled (focus lost, window hidden).
    void CancelAll();
    [[nodiscard]] bool IsDown(std::int64_t source) const;

    // Adds this frame's touches to `input` and moves every finger on to its next phase.
    void Deliver(Input& input);

private:
    struct Finger {
        std::int64_t source = 0;
        int fingerId = 0;
        Vector2 position;
        bool announced = false;  // its Began has been delivered
        bool moved = false;
        bool released = false;
        bool canceled = false;
        bool done = false;  // its last phase has been delivered
    };
    [[nodiscard]] Finger* Find(std::int64_t source);
    [[nodiscard]] int FreeId() const;

    std::vector<Finger> fingers;
};

}  // namespace twintilt
