#include "backends/gles2/ScreenCover.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

void ScreenCover::Clear() {
    rects.clear();
    all = false;
}

void ScreenCover::AddQuad(const std::array<Vector2, 4>& corners) {
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vector2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    // Along the axes every corner sits on two of the bounds; a hundredth of a pixel of rounding
    // is allowed, which the half pixel to the nearest centre absorbs.
    constexpr float kSlack = 0.01f;
    for (const Vector2& c : corners) {
        const bool onSide = std::fabs(c.x - left) < kSlack || std::fabs(c.x - right) < kSlack;
        const bool onEnd = std::fabs(c.y - bottom) < kSlack || std::fabs(c.y - top) < kSlack;
        if (!onSide || !onEnd) return;
    }
    // Pixel x has its centre at x + 0.5: the ones strictly inside, by more than the slack.
    const Rect r{static_cast<int>(std::ceil(left + kSlack - 0.5f)), static_cast<int>(std::ceil(bottom + kSlack - 0.5f)),
                 static_cast<int>(std::floor(right - kSlack - 0.5f)) + 1,
                 static_cast<int>(std::floor(top - kSlack - 0.5f)) + 1};
    if (r.x1 > r.x0 && r.y1 > r.y0) rects.push_back(r);
}

bool ScreenCover::Covers(int x0, int y0, int x1, int y1) const {
    if (all) return true;
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Rect& r) { return r.x0 <= x0 && r.y0 <= y0 && r.x1 >= x1 && r.y1 >= y1; });
}

ScreenCover::Rect ScreenCover::OpenBand(int width, int height) const {
    if (all) return {};
    Rect band{0, 0, width, height};
    // A bar counts once it touches what is left, so stacked bars are taken in any order.
    for (Rect before; before != band && band.x0 < band.x1 && band.y0 < band.y1;) {
        before = band;
        for (const Rect& r : rects) {
            if (r.x0 <= band.x0 && r.x1 >= band.x1) {
                if (r.y0 <= band.y0) band.y0 = std::max(band.y0, r.y1);
                if (r.y1 >= band.y1) band.y1 = std::min(band.y1, r.y0);
            }
            if (r.y0 <= band.y0 && r.y1 >= band.y1) {
                if (r.x0 <= band.x0) band.x0 = std::max(band.x0, r.x1);
                if (r.x1 >= band.x1) band.x1 = std::min(band.x1, r.x0);
            }
        }
    }
    if (band.x1 <= band.x0 || band.y1 <= band.y0) return {};
    return band;
}

}  // namespace twintilt
