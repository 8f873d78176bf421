#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "backends/procedural/Image.h"

namespace twintilt {
namespace {

std::uint8_t RoundedByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Each channel goes to the nearest byte, halves away from zero, as std::lround rounds: checked
// right at and either side of every half step, where a quicker rounding would slip.
TEST(ImagePixel, ChannelsRoundToTheNearestByteAsLroundDoes) {
    for (int step = 0; step < 255; ++step) {
        const float half = (static_cast<float>(step) + 0.5f) / 255.0f;
        for (const float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f),
                              static_cast<float>(step) / 255.0f}) {
            const Image::Pixel p = Image::Pixel::Of(v, v, v, 1.0f);
            EXPECT_EQ(p.r, RoundedByte(v)) << v;
        }
    }
    struct Case {
        float value;
        std::uint8_t byte;
    };
    for (const Case& c : {Case{-0.3f, 0}, Case{0.0f, 0}, Case{1.0f, 255}, Case{7.0f, 255},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(Image::Pixel::Of(c.value, 0, 0, 1).r, c.byte) << c.value;
    }
    // Premultiplied: no channel above its alpha.
    EXPECT_EQ(Image::Pixel::Of(1.0f, 0.2f, 0.0f, 0.5f), (Image::Pixel{128, 51, 0, 128}));
}

}  // namespace
}  // namespace twintilt
