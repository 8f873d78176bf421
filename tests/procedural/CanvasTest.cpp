#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "backends/procedural/Affine.h"
#include "backends/procedural/Canvas.h"
#include "backends/procedural/ShapeProfile.h"

namespace twintilt {
namespace {

// 40 x 40 pixels, 10 pixels per unit: drawing units run from -2 to 2 on both axes.
Canvas Small() { return Canvas(40, 40, 10.0f); }

TEST(Canvas, FilledCircleCoversItsInsideAndSoftensItsEdge) {
    Canvas canvas = Small();
    canvas.Draw(Circle{{0, 0}, 1.05f}, Style::Filled(Color::White()));
    const Image image = canvas.ToImage();
    EXPECT_EQ(image.At(20, 20).a, 255);  // centre
    EXPECT_EQ(image.At(2, 20).a, 0);     // 1.75 units out
    // The edge runs through the middle of pixel 9 (its centre is 1.05 units from the circle's).
    EXPECT_GT(image.At(9, 20).a, 80);
    EXPECT_LT(image.At(9, 20).a, 175);
}

TEST(Canvas, GlowReachesBeyondTheStrokeAndFadesOut) {
    Canvas canvas = Small();
    canvas.Draw(Circle{{0, 0}, 1.0f}, Style::Neon(Color{0, 1, 0, 1}, 0.2f, 0.6f));
    const Image image = canvas.ToImage();
    const int onStroke = image.At(29, 20).a;  // on the circle
    const int near = image.At(32, 20).a;      // 0.15 beyond the stroke's edge
    const int far = image.At(37, 20).a;       // past the glow's reach
    EXPECT_EQ(onStroke, 255);
    EXPECT_GT(near, 0);
    EXPECT_LT(near, onStroke);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(image.At(20, 20).a, 0);  // a stroke leaves the middle open
}

TEST(Canvas, ClosedSubpathsFillEvenOdd) {
    Canvas canvas = Small();
    Path ring = Path::Polygon({{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}});
    ring.subpaths.push_back({{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, true});
    canvas.Draw(ring, Style::Filled(Color::White()));
    const Image image = canvas.ToImage();
    EXPECT_EQ(image.At(20, 20).a, 0);   // inside the hole
    EXPECT_EQ(image.At(8, 20).a, 255);  // between the two squares
    EXPECT_EQ(image.At(1, 20).a, 0);    // outside
}

TEST(Canvas, TransformsMoveAndTurnWhatIsDrawnNext) {
    Canvas canvas = Small();
    canvas.Save();
    canvas.Translate({1.0f, 1.0f});  // y up: the dot lands above and right of the centre
    canvas.Rotate(1.5707964f);
    canvas.Draw(RoundRect{{0.5f, 0.0f}, {0.2f, 0.2f}, 0.0f}, Style::Filled(Color::White()));
    canvas.Restore();
    canvas.Draw(Circle{{-1.5f, -1.5f}, 0.2f}, Style::Filled(Color::White()));
    const Image image = canvas.ToImage();
    // (0.5, 0) turned a quarter to (0, 0.5), then moved to (1, 1.5): pixel (30, 5).
    EXPECT_EQ(image.At(30, 5).a, 255);
    EXPECT_EQ(image.At(35, 10).a, 0);   // where it would be without the turn
    EXPECT_EQ(image.At(5, 35).a, 255);  // Restore dropped the transform
}

TEST(Canvas, PremultipliedPixelsNeverExceedTheirAlpha) {
    Canvas canvas = Small();
    canvas.Draw(Circle{{0, 0}, 1.0f}, {Color{1, 0.5f, 0, 0.5f}, Color{0, 1, 1, 1}, 0.3f, 0.5f, 0.8f, 0.5f});
    const Image image = canvas.ToImage();
    for (const Image::Pixel p : image.Pixels()) {
        ASSERT_LE(p.r, p.a);
        ASSERT_LE(p.g, p.a);
        ASSERT_LE(p.b, p.a);
    }
}

// The canvas skips whole tiles beyond a shape's reach; every pixel must still get what its own
// distance gives. Shapes under a turn and an uneven stretch, whose distances change at different
// rates along the axes, against distances worked out pixel by pixel here.
TEST(Canvas, TilesBeyondAShapesReachGetWhatEachPixelWould) {
    constexpr int kSide = 300;
    constexpr float kPixelsPerUnit = 10.0f;
    struct Case {
        const char* what;
        Shape shape;
        Style style;
        // The distance of a point in the shape's own units to its outline, in those units.
        std::function<double(double, double)> distance;
    };
    const Case cases[] = {
        {"a neon ring", Circle{{0.5f, -0.5f}, 4.0f}, Style::Neon(Color{0, 1, 1, 1}, 0.2f, 0.8f),
         [](double x, double y) { return std::hypot(x - 0.5, y + 0.5) - 4.0; }},
        {"a filled glowing disc", Circle{{0, 0}, 3.0f},
         Style::NeonFilled(Color{0.2f, 0, 0.3f, 0.8f}, Color::White(), 0.1f, 1.0f),
         [](double x, double y) { return std::hypot(x, y) - 3.0; }},
        {"a filled plate", RoundRect{{0, 0}, {4.0f, 2.0f}, 0.5f}, Style::Filled(Color{1, 0.5f, 0, 1}),
         [](double x, double y) {
             const double qx = std::fabs(x) - 4.0 + 0.5, qy = std::fabs(y) - 2.0 + 0.5;
             return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - 0.5;
         }},
    };
    for (const Case& c : cases) {
        Canvas canvas(kSide, kSide, kPixelsPerUnit);
        canvas.Rotate(0.7f);
        canvas.Scale(2.5f, 0.6f);
        canvas.Draw(c.shape, c.style);
        const Image image = canvas.ToImage();
        const Affine toPixels = Affine{kPixelsPerUnit, 0, 0, -kPixelsPerUnit, kSide * 0.5f, kSide * 0.5f}
                                    .Then(Affine::Rotation(0.7f))
                                    .Then(Affine::Scaling(2.5f, 0.6f));
        const Affine toUnits = toPixels.Inverse();
        const float scale = toPixels.LengthScale();
        const ShapeProfile profile(c.style, scale);
        const float halfStroke = c.style.strokeWidth * 0.5f * scale;
        int painted = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Vector2 at =
                    toUnits.Apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const auto d = static_cast<float>(c.distance(at.x, at.y) * scale);
                // Where the glow starts the colour jumps; rounding may put a pixel either side.
                const float outline = c.style.strokeWidth > 0.0f ? std::fabs(d) - halfStroke : d;
                if (std::fabs(outline + 0.5f) < 0.01f) continue;
                const int expected = static_cast<int>(std::lround(profile.At(d).a * 255.0f));
                ASSERT_NEAR(image.At(x, y).a, expected, 2) << c.what << " at " << x << ", " << y;
                painted += expected > 0;
            }
        }
        EXPECT_GT(painted, kSide * 4) << c.what;
        EXPECT_LT(painted, kSide * kSide) << c.what;
    }
}

// The distance in pixels from `p` to the outline through `points` (closed: negative inside).
double OutlineDistance(Vector2 p, const std::vector<Vector2>& points, bool closed) {
    double nearest = std::numeric_limits<double>::max();
    bool inside = false;
    const std::size_t edges = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        const double abx = b.x - a.x, aby = b.y - a.y;
        const double t =
            std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(p.x - a.x - t * abx, p.y - a.y - t * aby));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return closed && inside ? -nearest : nearest;
}

// Paths keep their distances in tiles, only where a segment reaches: a long thin line crosses
// many tiles and misses most, a fill has tiles inside that no segment reaches.
TEST(Canvas, PathTilesBeyondReachGetWhatEachPixelWould) {
    constexpr int kSide = 300;
    constexpr float kPixelsPerUnit = 10.0f;
    struct Case {
        const char* what;
        std::vector<Vector2> points;
        bool closed;
        Style style;
        float turn;  // radians; square to the pixels, a fill's inner tiles are out of every edge's reach
    };
    const Case cases[] = {
        {"a thin line across the picture",
         {{-6.0f, -20.0f}, {5.0f, 20.0f}},
         false,
         Style::Neon(Color{1, 0, 1, 1}, 0.1f, 0.3f),
         0.7f},
        {"a filled square",
         {{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}},
         true,
         Style::Filled(Color{0, 1, 0, 1}),
         0.0f},
    };
    for (const Case& c : cases) {
        Canvas canvas(kSide, kSide, kPixelsPerUnit);
        canvas.Rotate(c.turn);
        canvas.Scale(2.5f, 0.6f);
        Path path;
        path.MoveTo(c.points.front());
        for (std::size_t i = 1; i < c.points.size(); ++i) path.LineTo(c.points[i]);
        if (c.closed) path.Close();
        canvas.Draw(path, c.style);
        const Image image = canvas.ToImage();
        const Affine toPixels = Affine{kPixelsPerUnit, 0, 0, -kPixelsPerUnit, kSide * 0.5f, kSide * 0.5f}
                                    .Then(Affine::Rotation(c.turn))
                                    .Then(Affine::Scaling(2.5f, 0.6f));
        std::vector<Vector2> pixels;
        for (const Vector2 point : c.points) pixels.push_back(toPixels.Apply(point));
        const ShapeProfile profile(c.style, toPixels.LengthScale());
        const float halfStroke = c.style.strokeWidth * 0.5f * toPixels.LengthScale();
        int painted = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const auto d = static_cast<float>(OutlineDistance(
                    {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, pixels, c.closed));
                const float outline = c.style.strokeWidth > 0.0f ? std::fabs(d) - halfStroke : d;
                if (std::fabs(outline + 0.5f) < 0.01f) continue;
                const int expected = static_cast<int>(std::lround(profile.At(d).a * 255.0f));
                ASSERT_NEAR(image.At(x, y).a, expected, 2) << c.what << " at " << x << ", " << y;
                painted += expected > 0;
            }
        }
        EXPECT_GT(painted, kSide * 4) << c.what;
        EXPECT_LT(painted, kSide * kSide) << c.what;
    }
}

// A canvas keeping a band of rows gives each of them what the whole picture gives it, so a large
// picture may be painted a band at a time: a background, shapes under a turn, an open and a
// filled path, and bands that start and end anywhere, within a tile or beyond everything drawn.
TEST(Canvas, BandsOfRowsGetWhatTheWholePictureGets) {
    constexpr int kWidth = 170, kHeight = 130;
    const auto paint = [](Canvas& canvas) {
        canvas.Background(Color{0.1f, 0.0f, 0.2f, 0.5f});
        canvas.Save();
        canvas.Rotate(0.4f);
        canvas.Draw(Circle{{1.0f, 2.0f}, 3.0f},
                    Style::NeonFilled(Color{0, 0, 0.3f, 0.8f}, Color{0, 1, 1, 1}, 0.2f, 0.9f));
        canvas.Draw(RoundRect{{-4.0f, -2.0f}, {2.0f, 1.0f}, 0.4f},
                    Style::Neon(Color{1, 0, 1, 1}, 0.1f, 0.5f));
        canvas.Restore();
        canvas.Draw(Path::Line({-8.0f, -6.0f}, {7.0f, 6.0f}), Style::Neon(Color::White(), 0.15f, 0.6f));
        canvas.Draw(Path::Polygon({{2.0f, -5.0f}, {7.0f, -3.0f}, {4.0f, 1.0f}}),
                    Style::Filled(Color{1, 0.5f, 0, 0.7f}));
    };
    Canvas whole(kWidth, kHeight, 10.0f);
    paint(whole);
    const Image expected = whole.ToImage();
    for (const int bandRows : {16, 7, 50, 130}) {
        Image banded(kWidth, kHeight);
        for (int firstRow = 0; firstRow < kHeight; firstRow += bandRows) {
            Canvas band(kWidth, kHeight, 10.0f, firstRow, firstRow + bandRows);
            paint(band);
            band.CopyRowsTo(banded);
        }
        EXPECT_TRUE(banded == expected) << "bands of " << bandRows << " rows";
    }
    // A band leaves the rows outside it as they were.
    Image untouched(kWidth, kHeight);
    Canvas band(kWidth, kHeight, 10.0f, 40, 60);
    paint(band);
    band.CopyRowsTo(untouched);
    EXPECT_EQ(untouched.At(85, 39), Image::Pixel{});
    EXPECT_EQ(untouched.At(85, 60), Image::Pixel{});
    EXPECT_EQ(untouched.At(85, 40), expected.At(85, 40));
}

}  // namespace
}  // namespace twintilt
