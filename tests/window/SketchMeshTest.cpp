#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "backends/procedural/Canvas.h"
#include "backends/gles2/SketchMesh.h"

namespace twintilt {
namespace {

constexpr int kSide = 128;
constexpr float kDensity = 16.0f;  // pixels per unit: the picture is 8 units wide

// Draws the mesh as a GPU would, into a premultiplied float picture the canvas's size: pixel
// centres inside a triangle take its corners' values blended by position, profiled quads
// multiply their colour by the profile texel, filtered along the row.
class MeshPainter {
public:
    explicit MeshPainter(const SketchMesh& drawn) : mesh(drawn), pixels(kSide * kSide * 4, 0.0f) {}

    Image Paint() {
        for (const SketchMesh::Group& group : mesh.Groups()) {
            for (std::size_t q = group.first; q < group.first + group.count; ++q)
                Cover(mesh.Quads()[q], group.profiled);
        }
        return Picture();
    }

    void Cover(const std::array<QuadVertex, 4>& quad, bool profiled) {
        Triangle(quad[0], quad[1], quad[2], profiled);
        Triangle(quad[0], quad[2], quad[3], profiled);
    }

    Image Picture() const {
        Image image(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float* p = &pixels[static_cast<std::size_t>((y * kSide + x) * 4)];
                image.Set(x, y, Image::Pixel::Of(p[0], p[1], p[2], p[3]));
            }
        }
        return image;
    }

private:
    // Units to canvas pixels: centre origin, y up, rows from the top.
    static std::array<float, 2> ToPixels(const QuadVertex& v) {
        return {kSide * 0.5f + v.x * kDensity, kSide * 0.5f - v.y * kDensity};
    }

    std::array<float, 4> Profile(float u, float v) const {
        const Image& rows = mesh.Profiles();
        const int row =
            std::clamp(static_cast<int>(v * static_cast<float>(rows.Height())), 0, rows.Height() - 1);
        const float at = u * static_cast<float>(rows.Width()) - 0.5f;
        const int left = std::clamp(static_cast<int>(std::floor(at)), 0, rows.Width() - 1);
        const int right = std::min(left + 1, rows.Width() - 1);
        const float w = std::clamp(at - static_cast<float>(left), 0.0f, 1.0f);
        const Image::Pixel a = rows.At(left, row), b = rows.At(right, row);
        auto mix = [&](std::uint8_t x, std::uint8_t y) { return (x + (y - x) * w) / 255.0f; };
        return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }

    void Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, bool profiled) {
        const auto pa = ToPixels(a), pb = ToPixels(b), pc = ToPixels(c);
        const float area = (pb[0] - pa[0]) * (pc[1] - pa[1]) - (pb[1] - pa[1]) * (pc[0] - pa[0]);
        if (std::fabs(area) < 1e-9f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa[0], pb[0], pc[0]}))));
        const int x1 = std::min(kSide, static_cast<int>(std::ceil(std::max({pa[0], pb[0], pc[0]}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa[1], pb[1], pc[1]}))));
        const int y1 = std::min(kSide, static_cast<int>(std::ceil(std::max({pa[1], pb[1], pc[1]}))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Off the pixel centre by a hair, so no centre lies on an edge two triangles share.
                const float px = static_cast<float>(x) + 0.5f + 1.3e-4f,
                            py = static_cast<float>(y) + 0.5f + 0.7e-4f;
                const float wa = ((pb[0] - px) * (pc[1] - py) - (pb[1] - py) * (pc[0] - px)) / area;
                const float wb = ((pc[0] - px) * (pa[1] - py) - (pc[1] - py) * (pa[0] - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                auto blend = [&](float QuadVertex::*field) {
                    return a.*field * wa + b.*field * wb + c.*field * wc;
                };
                std::array<float, 4> colour{blend(&QuadVertex::r), blend(&QuadVertex::g),
                                            blend(&QuadVertex::b), blend(&QuadVertex::a)};
                if (profiled) {
                    const auto texel = Profile(blend(&QuadVertex::u), blend(&QuadVertex::v));
                    for (std::size_t i = 0; i < 4; ++i) colour[i] *= texel[i];
                }
                float* p = &pixels[static_cast<std::size_t>((y * kSide + x) * 4)];
                for (std::size_t i = 0; i < 4; ++i) p[i] = colour[i] + p[i] * (1.0f - colour[3]);
            }
        }
    }

    const SketchMesh& mesh;
    std::vector<float> pixels;
};

Image Painted(const Sketch& sketch) {
    Canvas canvas(kSide, kSide, kDensity);
    sketch.PaintOn(canvas);
    return canvas.ToImage();
}

// A disc with a bright glowing ring and lines across it, one of them a dot.
Sketch Arena() {
    Sketch sketch;
    sketch.Draw(Circle{{0.2f, -0.1f}, 3.2f}, Style::Filled({0.2f, 0.1f, 0.4f, 1.0f}));
    sketch.Draw(Circle{{0.0f, 0.0f}, 1.8f}, Style::Neon({0.2f, 1.0f, 0.9f, 0.9f}, 0.12f, 0.35f));
    Path lines;
    lines.MoveTo({-3.0f, -2.5f}).LineTo({2.5f, 2.0f});
    lines.MoveTo({-2.0f, 2.5f}).LineTo({-2.0f, 2.5f});
    sketch.Draw(lines, Style::Neon({1.0f, 0.3f, 0.6f, 0.8f}, 0.15f, 0.2f));
    return sketch;
}

TEST(SketchMesh, DrawsWhatTheCanvasPaints) {
    const Sketch sketch = Arena();
    const auto mesh = SketchMesh::Of({sketch, {8.0f, 8.0f}, kDensity});
    ASSERT_TRUE(mesh);
    const Image expected = Painted(sketch), drawn = MeshPainter(*mesh).Paint();
    // Chords lie up to an eighth of a pixel either side of their arcs, which moves an edge
    // of full contrast by up to an eighth of a step; a wrong colour, width or gap shows more.
    int worst = 0;
    double total = 0.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Image::Pixel e = expected.At(x, y), d = drawn.At(x, y);
            int off = 0;
            for (const auto& [pe, pd] :
                 {std::pair{e.r, d.r}, std::pair{e.g, d.g}, std::pair{e.b, d.b}, std::pair{e.a, d.a}}) {
                off = std::max(off, std::abs(pe - pd));
            }
            total += off;
            worst = std::max(worst, off);
        }
    }
    EXPECT_LT(total / (kSide * kSide), 1.0);
    EXPECT_LE(worst, 40);
    // The dot at (-2, 2.5) is there.
    EXPECT_GT(drawn.At(32, 24).r, 150);
}

TEST(SketchMesh, KnowsTheOpaqueFirstDiscAndItsPlainInside) {
    const auto mesh = SketchMesh::Of({Arena(), {8.0f, 8.0f}, kDensity});
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->OpaqueGroups(), 0u);
    for (std::size_t g = 0; g < mesh->OpaqueGroups(); ++g) EXPECT_FALSE(mesh->Groups()[g].profiled) << g;
    ASSERT_TRUE(mesh->PlainInside());
    const SketchMesh::Inside& inside = *mesh->PlainInside();
    EXPECT_EQ(inside.groups, mesh->OpaqueGroups());
    EXPECT_LT(inside.radius, 3.2f);
    EXPECT_GT(inside.radius, 2.8f);
    EXPECT_EQ(inside.color, (Color{0.2f, 0.1f, 0.4f, 1.0f}));

    // The inside's groups and the quads around them cover every pixel once: at half opacity,
    // twice would show three quarters, and a gap nothing.
    MeshPainter painter(*mesh);
    auto halfGrey = [](std::array<QuadVertex, 4> quad) {
        for (QuadVertex& v : quad) v.r = v.g = v.b = v.a = 0.5f;
        return quad;
    };
    for (std::size_t g = 0; g < inside.groups; ++g) {
        const SketchMesh::Group& group = mesh->Groups()[g];
        for (std::size_t q = group.first; q < group.first + group.count; ++q)
            painter.Cover(halfGrey(mesh->Quads()[q]), false);
    }
    ASSERT_FALSE(inside.around.empty());
    for (const auto& quad : inside.around) painter.Cover(halfGrey(quad), false);
    const Image covered = painter.Picture();
    std::size_t wrong = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) wrong += std::abs(covered.At(x, y).a - 128) > 1 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);

    // A translucent disc, or one drawn after something else, leaves the inside to its quads.
    Sketch faint;
    faint.Draw(Circle{{0, 0}, 3.0f}, Style::Filled({0.2f, 0.1f, 0.4f, 0.5f}));
    Sketch later;
    later.Draw(Path::Line({-1, 0}, {1, 0}), Style::Neon({1, 1, 1, 1}, 0.1f, 0.0f));
    later.Draw(Circle{{0, 0}, 3.0f}, Style::Filled({0.2f, 0.1f, 0.4f, 1.0f}));
    for (const Sketch* sketch : {&faint, &later}) {
        const auto other = SketchMesh::Of({*sketch, {8.0f, 8.0f}, kDensity});
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->PlainInside());
        EXPECT_EQ(other->OpaqueGroups(), 0u);
    }
}

TEST(SketchMesh, GroupsHoldTheirQuadsWithinTheirCircles) {
    const auto mesh = SketchMesh::Of({Arena(), {8.0f, 8.0f}, kDensity});
    ASSERT_TRUE(mesh);
    std::size_t next = 0;
    for (const SketchMesh::Group& group : mesh->Groups()) {
        EXPECT_EQ(group.first, next);
        next = group.first + group.count;
        for (std::size_t q = group.first; q < next; ++q) {
            for (const QuadVertex& v : mesh->Quads()[q]) {
                EXPECT_LE((Vector2{v.x, v.y} - group.centre).Magnitude(), group.radius + 1e-4f);
            }
        }
    }
    EXPECT_EQ(next, mesh->Quads().size());
}

TEST(SketchMesh, RefusesShapesItCannotDraw) {
    const Shape shapes[] = {RoundRect{{0, 0}, {1, 1}, 0.2f}, Path::Polygon({{0, 0}, {1, 0}, {0, 1}}),
                            Path::Polyline({{0, 0}, {1, 0}, {1, 1}})};
    for (const Shape& shape : shapes) {
        Sketch sketch;
        sketch.Draw(Circle{{0, 0}, 1.0f}, Style::Filled({1, 1, 1, 1}));
        sketch.Draw(shape, Style::Neon({1, 1, 1, 1}, 0.1f, 0.1f));
        EXPECT_FALSE(SketchMesh::Of({sketch, {4.0f, 4.0f}, kDensity})) << shape.index();
    }
}

}  // namespace
}  // namespace twintilt
