#include "backends/procedural/Image.h"

#include <algorithm>

namespace twintilt {

Image::Image(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Image::Pixel Image::Pixel::Of(float r, float g, float b, float a) {
    // Rounds half away from zero as std::lround does, at a fraction of its cost (pictures have
    // millions of channels): the sum is exact in double for every value up to 255. NaN gives 0.
    auto byte = [](float v) {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        return static_cast<std::uint8_t>(scaled > 0.0f ? static_cast<int>(static_cast<double>(scaled) + 0.5) : 0);
    };
    const float alpha = std::clamp(a, 0.0f, 1.0f);
    return {byte(std::min(r, alpha)), byte(std::min(g, alpha)), byte(std::min(b, alpha)), byte(alpha)};
}

int Image::CountVisible() const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](Pixel p) { return p.a != 0; }));
}

}  // namespace twintilt
