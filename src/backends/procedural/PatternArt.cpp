#include "backends/procedural/PatternArt.h"

#include <algorithm>
#include <cmath>

#include "core/MathUtil.h"

namespace twintilt {

namespace {

constexpr float kHighest = 0.995f;  // below 1, so a cut-off of 1 shows every pixel

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Image::Pixel Ordered(float order, std::uint8_t mask) {
    const auto bits = static_cast<unsigned>(std::lround(std::clamp(order, 0.0f, kHighest) * 65535.0f));
    const auto high = static_cast<std::uint8_t>(bits >> 8), low = static_cast<std::uint8_t>(bits & 0xFFu);
    return {high, low, high, mask};
}

}  // namespace

Image PatternArt::GaugeFill(int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = h * 0.4f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance outside a capsule running along the middle, a pixel's margin from the edges.
            const float cx = std::clamp(px, radius + 1.0f, w - radius - 1.0f);
            const float d = std::hypot(px - cx, py - h * 0.5f) - radius;
            image.Set(x, y, Ordered(kHighest * px / w, Byte(0.5f - d)));
        }
    }
    return image;
}

Image PatternArt::Spiral(int size, int turns) {
    // The arms are a wave on the distance whose phase turns once around the centre; a phase
    // that wrapped in a step (as a plain angle does) would leave a seam along one ray. The wave is
    // deep enough to fold the front into arms but leaves the distance in charge, so the disc
    // still grows steadily out to the corners.
    constexpr float kArmDepth = 0.09f;
    Image image(size, size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / s - 0.5f,
                        py = (static_cast<float>(y) + 0.5f) / s - 0.5f;
            const float r = std::hypot(px, py) / std::sqrt(0.5f);  // 1 at the corners
            const float angle = std::atan2(py, px);
            const float wave = std::sin(2.0f * math::kPi * r * static_cast<float>(turns) + angle);
            // Near the centre, where every angle meets, the arms fade to nothing.
            const float depth = kArmDepth * std::min(r / 0.2f, 1.0f);
            const float order = (r + kArmDepth + depth * wave) / (1.0f + 2.0f * kArmDepth);
            image.Set(x, y, Ordered(order * kHighest, 255));
        }
    }
    return image;
}

float PatternArt::OrderAt(const Image& pattern, int x, int y) {
    const Image::Pixel p = pattern.At(x, y);
    return static_cast<float>(p.r * 256 + p.g) / 65535.0f;
}

}  // namespace twintilt
