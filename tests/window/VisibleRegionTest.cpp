#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/sdl/VisibleRegion.h"

namespace twintilt {
namespace {

// How many of the rectangles hold the texel sample point (x, y) of an image this size.
int Holding(const std::vector<UvRect>& rects, float x, float y, const Image& image) {
    const float u = x / static_cast<float>(image.Width()), v = y / static_cast<float>(image.Height());
    int count = 0;
    for (const UvRect& r : rects) count += (u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1) ? 1 : 0;
    return count;
}

float Area(const std::vector<UvRect>& rects) {
    float area = 0.0f;
    for (const UvRect& r : rects) area += (r.u1 - r.u0) * (r.v1 - r.v0);
    return area;
}

// A thin white ring, as the arena's is: most of its square is clear.
Image Ring(int size) {
    Image image(size, size);
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            if (std::fabs(r - centre * 0.9f) < 2.0f) image.Set(x, y, {255, 255, 255, 255});
        }
    }
    return image;
}

TEST(VisibleRegion, EveryPointThatCanSampleAVisibleTexelIsDrawnExactlyOnce) {
    const Image ring = Ring(256);
    const std::vector<UvRect> rects = VisibleRegion::Of(ring);
    EXPECT_LT(Area(rects), 0.5f);
    for (int y = 0; y < ring.Height(); ++y) {
        for (int x = 0; x < ring.Width(); ++x) {
            const bool visible = ring.At(x, y).a != 0;
            // Linear filtering reads this texel from sample points up to a texel past its centre.
            for (const float s : {-0.49f, 0.5f, 1.49f}) {
                const int holding =
                    Holding(rects, static_cast<float>(x) + s, static_cast<float>(y) + 0.5f, ring);
                if (visible) {
                    EXPECT_EQ(holding, 1) << x << ", " << y;
                } else {
                    EXPECT_LE(holding, 1) << x << ", " << y;
                }
            }
        }
    }
}

TEST(VisibleRegion, ClearImagesHaveNoneAndFullOnesOneRectangleOverAll) {
    EXPECT_TRUE(VisibleRegion::Of(Image(64, 40)).empty());
    EXPECT_TRUE(VisibleRegion::Of(Image()).empty());
    Image full(100, 60);  // not a whole number of cells
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) full.Set(x, y, {10, 20, 30, 255});
    const std::vector<UvRect> rects = VisibleRegion::Of(full);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].v0, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(rects[0].v1, 1.0f);
}

TEST(VisibleRegion, ALoneTexelKeepsOnlyTheCellsAroundItEvenWithoutAlpha) {
    // Four cells across, a quarter of the texture each.
    constexpr int cell = VisibleRegion::kMinCell;
    struct Case {
        const char* texel;
        int x, y;
        Image::Pixel pixel;
        UvRect expected;
    };
    for (const Case& c :
         {Case{"in the first row", cell + 4, 0, {0, 0, 0, 200}, {0.25f, 0.0f, 0.5f, 0.25f}},
          Case{"adding light without alpha",
               cell + 4,
               4 * cell - 1,
               {40, 0, 0, 0},
               {0.25f, 0.75f, 0.5f, 1.0f}},
          Case{"on a cell's edge", 2 * cell, cell + cell / 2, {0, 0, 0, 1}, {0.25f, 0.25f, 0.75f, 0.5f}}}) {
        Image image(4 * cell, 4 * cell);
        image.Set(c.x, c.y, c.pixel);
        const std::vector<UvRect> rects = VisibleRegion::Of(image);
        ASSERT_EQ(rects.size(), 1u) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].u0, c.expected.u0) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].v0, c.expected.v0) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].u1, c.expected.u1) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].v1, c.expected.v1) << c.texel;
    }
}

}  // namespace
}  // namespace twintilt
