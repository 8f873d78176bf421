#pragma once

#include <array>
#include <vector>

#include "core/Vector2.h"

namespace twintilt {

// The parts of the screen that drawing still to come this frame sets opaquely, so what is drawn
// before can leave them out. Pixels count from the screen's bottom left.
class ScreenCover {
public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
        bool operator==(const Rect&) const = default;
    };

    void Clear();
    // Everything is drawn over (a later camera clears the screen).
    void CoverAll() { all = true; }
    // The pixels whose centres lie inside a quad of these corners, when it is a rectangle along
    // the screen's axes; a turned quad adds nothing.
    void AddQuad(const std::array<Vector2, 4>& corners);
    // Whether every pixel of [x0, x1) x [y0, y1) is covered by one of the quads.
    [[nodiscard]] bool Covers(int x0, int y0, int x1, int y1) const;
    // What is left of a screen of this size between the quads that run from edge to edge along
    // its sides (bars above and below, or left and right): all of it without such bars, nothing
    // when everything is covered.
    [[nodiscard]] Rect OpenBand(int width, int height) const;

private:
    std::vector<Rect> rects;
    bool all = false;
};

}  // namespace twintilt
