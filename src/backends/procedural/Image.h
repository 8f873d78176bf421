#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace twintilt {

// An RGBA8 picture with premultiplied alpha, rows from the top. A default image is empty (0 x 0).
class Image {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
        // A premultiplied colour of channels 0..1 (clamped, and none above its alpha) in bytes.
        [[nodiscard]] static Pixel Of(float r, float g, float b, float a);
    };

    Image() = default;
    Image(int width, int height);
    Image(int width, int height, Pixel fill);

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] bool Empty() const { return width == 0 || height == 0; }
    // Callers keep 0 <= x < Width() and 0 <= y < Height().
    [[nodiscard]] Pixel At(int x, int y) const { return pixels[Index(x, y)]; }
    void Set(int x, int y, Pixel value) { pixels[Index(x, y)] = value; }
    [[nodiscard]] const std::vector<Pixel>& Pixels() const { return pixels; }
    // width x height x 4 bytes, or null for an empty image.
    [[nodiscard]] const std::uint8_t* Data() const {
        return reinterpret_cast<const std::uint8_t*>(pixels.data());
    }
    [[nodiscard]] std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }

    // How many pixels are not fully transparent.
    [[nodiscard]] int CountVisible() const;
    bool operator==(const Image&) const = default;

private:
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

static_assert(sizeof(Image::Pixel) == 4, "pixels are packed RGBA8");

// Here, so that painters turning millions of channels into bytes have it inlined.
inline Image::Pixel Image::Pixel::Of(float r, float g, float b, float a) {
    // Rounds half away from zero as std::lround does, at a fraction of its cost: the sum is
    // exact in double for every value up to 255. NaN gives 0.
    auto byte = [](float v) {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        return static_cast<std::uint8_t>(scaled > 0.0f ? static_cast<int>(static_cast<double>(scaled) + 0.5)
                                                       : 0);
    };
    const float alpha = std::clamp(a, 0.0f, 1.0f);
    return {byte(std::min(r, alpha)), byte(std::min(g, alpha)), byte(std::min(b, alpha)), byte(alpha)};
}

}  // namespace twintilt
