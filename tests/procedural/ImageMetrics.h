#pragma once

#include <cstdlib>
#include <set>

#include "backends/procedural/Image.h"

namespace twintilt::testing {

// How many distinct pixel values a picture has (1 means one flat colour).
inline std::size_t DistinctColors(const Image& image) {
    std::set<std::uint32_t> seen;
    for (const Image::Pixel p : image.Pixels()) {
        seen.insert((std::uint32_t{p.r} << 24) | (std::uint32_t{p.g} << 16) | (std::uint32_t{p.b} << 8) |
                    p.a);
    }
    return seen.size();
}

// Share of pixels (0..1) whose alpha differs by more than `tolerance`; pictures of different sizes
// differ completely.
inline double DifferentShare(const Image& a, const Image& b, int tolerance = 24) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 1.0;
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        const Image::Pixel p = a.Pixels()[i], q = b.Pixels()[i];
        const int d = std::abs(p.a - q.a) + std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        if (d > tolerance) ++different;
    }
    return static_cast<double>(different) / static_cast<double>(a.Pixels().size());
}

}  // namespace twintilt::testing
