#pragma once

#include "backends/procedural/Image.h"

namespace twintilt {

// Order textures for the cut-off shaders: each pixel's order in [0, 1) in 16 bits, red the high
// byte and green the low one (order = (255 r + g) / 256 with channels read as 0..1, so filtering
// between pixels stays exact); the shaders show a pixel once the cut-off passes its order. Blue
// repeats red; alpha is the shape's mask (not premultiplied: these are data, not pictures).
class PatternArt {
public:
    // A bar with rounded ends that fills from left to right.
    [[nodiscard]] static Image GaugeFill(int width, int height);
    // A disc growing from the centre with `turns` spiral arms swirling round its edge. The order
    // is continuous everywhere, so the front never jumps from one place to another.
    [[nodiscard]] static Image Spiral(int size, int turns = 3);
    // The order a pixel of these textures holds.
    [[nodiscard]] static float OrderAt(const Image& pattern, int x, int y);
};

}  // namespace twintilt
