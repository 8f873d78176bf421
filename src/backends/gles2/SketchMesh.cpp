#include "backends/gles2/SketchMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "backends/procedural/ShapeProfile.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

// A curve's polygon lies up to half its sagitta either side of it (corners outside, sides
// inside), which may change a colour by this much where it changes fastest across the curve;
// the sagitta stays within these pixels of the picture.
constexpr float kEdgeError = 32.0f / 255.0f;
constexpr float kFinestSagitta = 0.25f;
constexpr float kCoarsestSagitta = 2.0f;
// The triangles from the centre that fill most of a filled circle's inside.
constexpr int kInsideSectors = 8;

// Segments for a turn of `radians` on a circle of this radius in pixels.
int SegmentsFor(float radiusPixels, float radians, float sagitta) {
    // A chord spanning an angle a lies up to r a^2 / 8 inside its arc.
    const float step = std::sqrt(8.0f * sagitta / std::max(radiusPixels, sagitta));
    return std::max(2, static_cast<int>(std::ceil(radians / step)));
}

bool Drawable(const Sketch& sketch) {
    for (const Sketch::Mark& mark : sketch.Marks()) {
        if (std::holds_alternative<Circle>(mark.shape)) continue;
        const Path* path = std::get_if<Path>(&mark.shape);
        if (!path) return false;
        for (const Path::Subpath& sub : path->subpaths) {
            if (sub.closed || sub.points.size() != 2) return false;
        }
    }
    return true;
}

Vector2 Direction(float radians) { return {std::cos(radians), std::sin(radians)}; }

// Where along a profile row the texture holds the colour at t (0..1 across the strip): texel
// centres run from the first to the last.
float ProfileU(float t) {
    constexpr auto n = static_cast<float>(SketchMesh::kProfileTexels);
    return (0.5f + t * (n - 1.0f)) / n;
}

}  // namespace

class SketchMeshBuilder {
public:
    SketchMeshBuilder(SketchMesh& into, float pixelsPerUnit) : mesh(into), pixels(pixelsPerUnit) {}

    void AddCircle(const Circle& circle, const ShapeProfile& profile) {
        const float radius = circle.radius * pixels;
        const float reach = profile.Reach();
        // Signed distances in pixels the strip spans; it ends at the centre of a small circle.
        const float inner = std::max(-reach, -radius);
        auto across = [&](float t) { return inner + t * (reach - inner); };
        const std::optional<Span> span = Row([&](float t) { return profile.At(across(t)); }, reach - inner);
        // Whole sectors of the inside's polygon share its corners.
        const float sagitta = span ? span->sagitta : kCoarsestSagitta;
        const int perSector =
            (SegmentsFor(radius + reach, 2.0f * math::kPi, sagitta) + kInsideSectors - 1) / kInsideSectors;
        const int segments = perSector * kInsideSectors;
        // Corners a little outside the circle, so its edges lie as much outside it as inside.
        const float outward = 2.0f / (1.0f + std::cos(math::kPi / static_cast<float>(segments)));
        auto point = [&](int segment, float d) {
            const float angle = 2.0f * math::kPi * static_cast<float>(segment) / static_cast<float>(segments);
            return circle.center + Direction(angle) * ((radius + d) * outward / pixels);
        };
        const Color inside = profile.At(inner);
        if (inner > -radius && inside.a > 0.0f) {
            const bool first = mesh.groups.empty();
            // Few large triangles: llvmpipe pays for every tile a triangle's edge crosses. The
            // slivers between each one's far side and the outline lie along the outline.
            for (int sector = 0; sector < kInsideSectors; ++sector) {
                const int corner = sector * perSector;
                Begin(false);
                Triangle(circle.center, point(corner, inner), point(corner + perSector, inner), inside);
                End();
                for (int s = corner + 1; s < corner + perSector; ++s) {
                    Begin(false);
                    Triangle(point(corner, inner), point(s, inner), point(s + 1, inner), inside);
                    End();
                }
            }
            if (first && inside.a == 1.0f) {
                // The fan's polygon holds the circle through the middles of its sides.
                const float apothem =
                    (radius + inner) * outward * std::cos(math::kPi / static_cast<float>(segments)) / pixels;
                mesh.inside = SketchMesh::Inside{circle.center, apothem, inside, mesh.groups.size(), {}};
                auto near = [&](int segment) {
                    const Vector2 p = point(segment, inner);
                    return QuadVertex{p.x, p.y, 0.0f, 0.0f};
                };
                auto far = [&](int segment) {
                    const Vector2 p = circle.center + (point(segment, inner) - circle.center) *
                                                          SketchMesh::Inside::kAroundReach;
                    return QuadVertex{p.x, p.y, 0.0f, 0.0f};
                };
                for (int s = 0; s < segments; ++s)
                    mesh.inside->around.push_back({near(s), near(s + 1), far(s + 1), far(s)});
            }
        }
        if (!span) return;
        const float lo = across(span->t0), hi = across(span->t1);
        for (int s = 0; s < segments; ++s) {
            Begin(true);
            Profiled({point(s, lo), point(s + 1, lo), point(s + 1, hi), point(s, hi)}, span->t0, span->t1,
                     span->row);
            End();
        }
    }

    // A line is as far from a point as its nearest point: a strip along it and a half disc
    // round each end.
    void AddLine(Vector2 a, Vector2 b, const ShapeProfile& profile) {
        const float reach = profile.Reach();
        const std::optional<Span> span =
            Row([&](float t) { return profile.At(std::fabs(reach * (2.0f * t - 1.0f))); }, 2.0f * reach);
        if (!span) return;
        // The row is the same either way from the line, so what shows of it is too.
        const float width = reach * (2.0f * span->t1 - 1.0f) / pixels;
        const float length = (b - a).Magnitude();
        const Vector2 along = length > 0.0f ? (b - a) * (1.0f / length) : Vector2{1.0f, 0.0f};
        const Vector2 side{-along.y * width, along.x * width};
        Begin(true);
        Profiled({a - side, b - side, b + side, a + side}, span->t0, span->t1, span->row);
        const int segments = SegmentsFor(width * pixels, math::kPi, span->sagitta);
        for (const auto& [tip, away] : {std::pair{a, along * -1.0f}, std::pair{b, along}}) {
            const Vector2 end = tip, out = away * width, left = side;
            auto point = [&](int segment) {
                const float angle =
                    math::kPi * (static_cast<float>(segment) / static_cast<float>(segments) - 0.5f);
                return end + out * std::cos(angle) + left * std::sin(angle);
            };
            for (int s = 0; s < segments; ++s) {
                Profiled({end, end, point(s + 1), point(s)}, 0.5f, span->t1, span->row);
            }
        }
        End();
    }

    void Finish() {
        const int rows = static_cast<int>(profileRows.size());
        mesh.profiles = Image(SketchMesh::kProfileTexels, std::max(rows, 1));
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < SketchMesh::kProfileTexels; ++x)
                mesh.profiles.Set(x, y,
                                  profileRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
        // Rows were counted while the height was not known yet: to the centre of each row.
        for (const SketchMesh::Group& group : mesh.groups) {
            if (!group.profiled) continue;
            for (std::size_t q = group.first; q < group.first + group.count; ++q) {
                for (QuadVertex& v : mesh.quads[q]) v.v = (v.v + 0.5f) / static_cast<float>(rows);
            }
        }
        auto opaque = [&](const SketchMesh::Group& g) {
            if (g.profiled) return false;
            for (std::size_t q = g.first; q < g.first + g.count; ++q) {
                for (const QuadVertex& v : mesh.quads[q]) {
                    if (v.a != 1.0f) return false;
                }
            }
            return true;
        };
        mesh.opaqueGroups = static_cast<std::size_t>(
            std::find_if_not(mesh.groups.begin(), mesh.groups.end(), opaque) - mesh.groups.begin());
    }

private:
    using ProfileRow = std::vector<Image::Pixel>;

    // A profile row, the part of it from t0 to t1 that is not clear, and the sagitta its curves
    // may have.
    struct Span {
        float row = 0.0f;
        float t0 = 0.0f, t1 = 1.0f;
        float sagitta = kFinestSagitta;
    };

    // A profile row of `colourAt(t)` for t from 0 to 1 over `pixelsAcross`, shared with an equal
    // one; nothing when it is clear all along.
    template <typename ColourAt>
    std::optional<Span> Row(ColourAt&& colourAt, float pixelsAcross) {
        constexpr int n = SketchMesh::kProfileTexels;
        ProfileRow row(n);
        std::vector<Color> colours(n);
        for (int i = 0; i < n; ++i) {
            const Color c = colourAt(static_cast<float>(i) / static_cast<float>(n - 1));
            colours[static_cast<std::size_t>(i)] = c;
            row[static_cast<std::size_t>(i)] = Image::Pixel::Of(c.r, c.g, c.b, c.a);
        }
        // The largest change of a channel over a pixel: a step counts as a change over one,
        // as a pixel shows the step moved by part of one.
        const float texelsPerPixel = static_cast<float>(n - 1) / std::max(pixelsAcross, 1e-3f);
        const auto window = static_cast<std::size_t>(std::max(1.0f, std::round(texelsPerPixel)));
        float steepest = 0.0f;
        for (std::size_t i = 0; i + window < colours.size(); ++i) {
            const Color a = colours[i], b = colours[i + window];
            steepest = std::max({steepest, std::fabs(b.r - a.r), std::fabs(b.g - a.g), std::fabs(b.b - a.b),
                                 std::fabs(b.a - a.a)});
        }
        steepest *= texelsPerPixel / static_cast<float>(window);
        auto shows = [](Image::Pixel p) { return p.a != 0; };
        const auto first = std::find_if(row.begin(), row.end(), shows);
        if (first == row.end()) return std::nullopt;
        const auto last = std::find_if(row.rbegin(), row.rend(), shows);
        // One clear texel either side: filtering fades into it.
        const int from = std::max(static_cast<int>(first - row.begin()) - 1, 0);
        const int to = std::min(n - static_cast<int>(last - row.rbegin()), n - 1);
        auto same = std::find(profileRows.begin(), profileRows.end(), row);
        if (same == profileRows.end()) same = profileRows.insert(profileRows.end(), std::move(row));
        const float sagitta = steepest > 0.0f
                                  ? std::clamp(2.0f * kEdgeError / steepest, kFinestSagitta, kCoarsestSagitta)
                                  : kCoarsestSagitta;
        return Span{static_cast<float>(same - profileRows.begin()), static_cast<float>(from) / (n - 1),
                    static_cast<float>(to) / (n - 1), sagitta};
    }

    void Begin(bool profiled) { mesh.groups.push_back({{}, 0.0f, mesh.quads.size(), 0, profiled}); }

    void End() {
        SketchMesh::Group& group = mesh.groups.back();
        group.count = mesh.quads.size() - group.first;
        Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (std::size_t i = group.first; i < mesh.quads.size(); ++i) {
            for (const QuadVertex& v : mesh.quads[i]) {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
            }
        }
        group.centre = (lo + hi) * 0.5f;
        group.radius = (hi - lo).Magnitude() * 0.5f;
    }

    // A white quad across a profile row: corners 0 and 1 at t0, 2 and 3 at t1.
    void Profiled(const std::array<Vector2, 4>& corners, float t0, float t1, float row) {
        Quad(corners, ProfileU(t0), ProfileU(t1), row, Color::White(), Color::White());
    }

    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color colour) {
        Quad({a, b, c, c}, 0.0f, 0.0f, 0.0f, colour, colour);
    }

    // Corners 0 and 1 take u0 and `first`, corners 2 and 3 u1 and `second`.
    void Quad(const std::array<Vector2, 4>& corners, float u0, float u1, float v, Color first, Color second) {
        std::array<QuadVertex, 4> quad;
        for (std::size_t i = 0; i < 4; ++i) {
            const Color c = i < 2 ? first : second;
            quad[i] = {corners[i].x, corners[i].y, i < 2 ? u0 : u1, v, c.r, c.g, c.b, c.a};
        }
        mesh.quads.push_back(quad);
    }

    SketchMesh& mesh;
    float pixels;
    std::vector<ProfileRow> profileRows;
};

std::optional<SketchMesh> SketchMesh::Of(const SketchArt& art) {
    if (!Drawable(art.sketch)) return std::nullopt;
    SketchMesh mesh;
    SketchMeshBuilder builder(mesh, art.pixelsPerUnit);
    for (const Sketch::Mark& mark : art.sketch.Marks()) {
        const ShapeProfile profile(mark.style, art.pixelsPerUnit);
        if (const auto* circle = std::get_if<Circle>(&mark.shape)) {
            builder.AddCircle(*circle, profile);
            continue;
        }
        for (const Path::Subpath& line : std::get<Path>(mark.shape).subpaths) {
            builder.AddLine(line.points[0], line.points[1], profile);
        }
    }
    builder.Finish();
    return mesh;
}

}  // namespace twintilt
