/*
 * These tests check how an image is cut into rectangles of texture coordinates, so that clear
 * parts are not drawn and opaque parts can go without blending. VisibleRegion::Of gives opaque
 * rectangles, translucent ones and perhaps a uniform colour. The helpers paint test images, count
 * how many rectangles hold a point and find which texels linear filtering would read there. The
 * main rule tested is that a point showing something lies in exactly one rectangle, since none
 * would leave a hole and two would blend it twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/gles2/VisibleRegion.h"

namespace twintilt {
namespace {

// How many of the rectangles hold the texel sample point (x, y) of an image this size.
int Holding(const std::vector<UvRect>& rects, float x, float y, const Image& image) {
    const float u = x / static_cast<float>(image.Width()), v = y / static_cast<float>(image.Height());
    int count = 0;
    // The far edges are left out, so a point on an edge two rectangles share counts once, not
    // twice.
    for (const UvRect& r : rects) count += (u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1) ? 1 : 0;
    return count;
}

std::vector<UvRect> All(const VisibleRegion& region) {
    std::vector<UvRect> all = region.opaque;
    all.insert(all.end(), region.translucent.begin(), region.translucent.end());
    return all;
}

// The whole texture has area 1. Overlapping parts would be added twice, so the sum is a covered
// share just when the rectangles lie apart.
float Area(const std::vector<UvRect>& rects) {
    float area = 0.0f;
    for (const UvRect& r : rects) area += (r.u1 - r.u0) * (r.v1 - r.v0);
    return area;
}

// A square image whose texels depend only on their distance from its centre.
template <typename PixelAt>
Image Radial(int size, PixelAt pixelAt) {
    Image image(size, size);
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            image.Set(x, y, pixelAt(r, centre));
        }
    }
    return image;
}

// A thin white ring, as the arena's is: most of its square is clear.
Image Ring(int size) {
    // For a size of 256 the centre is 128, so the ring lies around radius 115.2, from about 113.2
    // to 117.2.
    return Radial(size, [](float r, float centre) {
        return std::fabs(r - centre * 0.9f) < 2.0f ? Image::Pixel{255, 255, 255, 255} : Image::Pixel{};
    });
}

TEST(VisibleRegion, EveryPointThatCanSampleAVisibleTexelIsDrawnExactlyOnce) {
    const Image ring = Ring(256);
    const std::vector<UvRect> rects = All(VisibleRegion::Of(ring));
    // One rectangle over the whole image would pass the point checks below, so this bound is what
    // shows that clear parts were dropped.
    EXPECT_LT(Area(rects), 0.5f);
    for (int y = 0; y < ring.Height(); ++y) {
        for (int x = 0; x < ring.Width(); ++x) {
            const bool visible = ring.At(x, y).a != 0;
            // Linear filtering reads this texel from sample points up to a texel past its centre.
            for (const float s : {-0.49f, 0.5f, 1.49f}) {
                // The ring ends some ten texels short of the border, so the points beside a
                // visible texel stay inside the image, where a rectangle can hold them.
                const int holding =
                    Holding(rects, static_cast<float>(x) + s, static_cast<float>(y) + 0.5f, ring);
                if (visible) {
                    EXPECT_EQ(holding, 1) << x << ", " << y;
                } else {
                    // A clear texel may share a cell with a visible one and be drawn along with
                    // it, but still not twice.
                    EXPECT_LE(holding, 1) << x << ", " << y;
                }
            }
        }
    }
}

TEST(VisibleRegion, ClearImagesHaveNoneAndOpaqueOnesOneOpaqueRectangleOverAll) {
    EXPECT_TRUE(All(VisibleRegion::Of(Image(64, 40))).empty());
    EXPECT_TRUE(All(VisibleRegion::Of(Image())).empty());
    Image full(100, 60);  // not a whole number of cells
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) full.Set(x, y, {10, 20, 30, 255});
    const VisibleRegion region = VisibleRegion::Of(full);
    EXPECT_TRUE(region.translucent.empty());
    const std::vector<UvRect>& rects = region.opaque;
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].v0, 0.0f);
    // The last cells are cut off at the image's border, so the rectangle ends at 1 and not past
    // it.
    EXPECT_FLOAT_EQ(rects[0].u1, 1.0f);
    EXPECT_FLOAT_EQ(rects[0].v1, 1.0f);
}

TEST(VisibleRegion, OnlyOpaqueImagesOfOneColourHaveAUniformColour) {
    Image full(70, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) full.Set(x, y, {10, 20, 30, 255});
    const auto uniform = VisibleRegion::Of(full).uniform;
    ASSERT_TRUE(uniform);
    EXPECT_EQ(*uniform, (Image::Pixel{10, 20, 30, 255}));
    Image spotted = full;
    // The last texel differs by one step of blue, so a check that skips texels or allows a
    // tolerance would miss it.
    spotted.Set(69, 29, {10, 20, 31, 255});
    EXPECT_FALSE(VisibleRegion::Of(spotted).uniform) << "one texel of another colour";
    Image seeThrough(70, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) seeThrough.Set(x, y, {5, 5, 5, 128});
    EXPECT_FALSE(VisibleRegion::Of(seeThrough).uniform) << "alike but not opaque";
    EXPECT_FALSE(VisibleRegion::Of(Image(8, 8)).uniform) << "clear";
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
    // In the first two cases the texel lies in column 1, away from its sides, so one cell is kept,
    // u from 0.25 to 0.5. In the third it is the first texel of column 2. Filtering reads it from
    // the end of column 1 too, so both columns stay, 0.25 to 0.75, joined into one rectangle.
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
        const VisibleRegion region = VisibleRegion::Of(image);
        EXPECT_TRUE(region.opaque.empty()) << c.texel;
        const std::vector<UvRect>& rects = region.translucent;
        ASSERT_EQ(rects.size(), 1u) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].u0, c.expected.u0) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].v0, c.expected.v0) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].u1, c.expected.u1) << c.texel;
        EXPECT_FLOAT_EQ(rects[0].v1, c.expected.v1) << c.texel;
    }
}

Image Filled(int width, int height, Image::Pixel pixel) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Set(x, y, pixel);
    return image;
}

// An opaque disc on a clear square, as the arena floor is, with a soft edge.
Image Disc(int size) {
    return Radial(size, [](float r, float centre) {
        // Alpha falls from full to nothing over the last texel of radius. For a size of 160 the
        // disc ends at 72, so r = 71.5 gives about half. Red and blue equal alpha, which makes the
        // colour premultiplied.
        const auto alpha = static_cast<std::uint8_t>(std::clamp(centre * 0.9f - r, 0.0f, 1.0f) * 255.0f);
        return Image::Pixel{alpha, 0, alpha, alpha};
    });
}

// Whether a texel linear filtering reads at texel point (x, y) has the given property.
template <typename Test>
bool AnySampled(const Image& image, float x, float y, Test test) {
    // Texel centres lie at halves, so taking off 0.5 and rounding down finds the first of the two
    // texels blended along each axis. At x = 0.125 that is -1, which the clamp below turns into 0.
    const int x0 = static_cast<int>(std::floor(x - 0.5f)), y0 = static_cast<int>(std::floor(y - 0.5f));
    for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) {
            // Clamped to the edge, as the textures are.
            const int tx = std::clamp(x0 + dx, 0, image.Width() - 1),
                      ty = std::clamp(y0 + dy, 0, image.Height() - 1);
            if (test(image.At(tx, ty))) return true;
        }
    }
    return false;
}

TEST(VisibleRegion, OpaqueRectanglesSampleOnlyOpaqueTexelsAndTogetherWithTheRestCoverOnce) {
    constexpr int cell = VisibleRegion::kMinCell;
    struct Case {
        const char* image;
        Image pixels;
        // The bounds sit a little under what the cells allow. The 254 texel costs two of 16 cells
        // and leaves 0.875, the clear corner costs one and leaves 0.9375, and the translucent row
        // costs the lower half.
        float opaqueArea;  // at least this much of the texture is drawn without blending
    };
    Image holed = Filled(4 * cell, 4 * cell, {9, 9, 9, 255});
    holed.Set(2 * cell, cell + 3, {9, 9, 9, 254});  // on a cell's edge: both neighbours lose
    Image bordered = Filled(3 * cell + 5, 2 * cell, {0, 50, 0, 255});
    for (int x = 0; x < bordered.Width(); ++x)
        bordered.Set(x, cell + 1, {0, 20, 0, 128});  // the cells above still opaque
    Image clearCorner = Filled(4 * cell, 4 * cell, {255, 255, 255, 255});
    clearCorner.Set(4 * cell - 1, 0, {});
    for (const Case& c : {Case{"a disc with a soft edge", Disc(160), 0.4f},
                          Case{"a texel of 254 on a cell edge", holed, 0.75f},
                          Case{"a translucent row, cells not whole", bordered, 0.45f},
                          Case{"a clear corner texel", clearCorner, 0.9f}}) {
        const VisibleRegion region = VisibleRegion::Of(c.pixels);
        const std::vector<UvRect> all = All(region);
        EXPECT_GE(Area(region.opaque), c.opaqueArea) << c.image;
        const auto width = static_cast<float>(c.pixels.Width()),
                   height = static_cast<float>(c.pixels.Height());
        // Quarter-texel steps reach every side of every texel and cell edge.
        for (float y = 0.125f; y < height; y += 0.25f) {
            for (float x = 0.125f; x < width; x += 0.25f) {
                const bool seesThrough =
                    AnySampled(c.pixels, x, y, [](Image::Pixel p) { return p.a != 255; });
                // Compares all four channels, not just alpha, since a premultiplied texel with
                // colour but no alpha still adds light.
                const bool shows =
                    AnySampled(c.pixels, x, y, [](Image::Pixel p) { return p != Image::Pixel{}; });
                if (seesThrough) {
                    // A single texel below 255 among those blended makes the result see-through,
                    // so no opaque rectangle may hold the point. ASSERT stops at the first bad
                    // point, as the disc alone has 640 by 640 of them.
                    ASSERT_EQ(Holding(region.opaque, x, y, c.pixels), 0)
                        << c.image << " at " << x << ", " << y;
                }
                const int holding = Holding(all, x, y, c.pixels);
                if (shows) {
                    ASSERT_EQ(holding, 1) << c.image << " at " << x << ", " << y;
                } else {
                    // Where just clear texels are read, drawing is allowed but not needed, so zero
                    // and one both pass.
                    ASSERT_LE(holding, 1) << c.image << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace twintilt
