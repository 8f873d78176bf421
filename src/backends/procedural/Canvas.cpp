#include "backends/procedural/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "backends/procedural/ShapeProfile.h"

namespace twintilt {

namespace {

struct Segment {
    Vector2 a;
    Vector2 b;
};

float SegmentDistance(Vector2 p, const Segment& s) {
    const Vector2 ab = s.b - s.a;
    const float lengthSquared = Vector2::Dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(Vector2::Dot(p - s.a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return (p - (s.a + ab * t)).Magnitude();
}

Vector2 PixelCentre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

// How much a distance measured in the space `inverse` maps pixels to, times `scale`, can change
// from one pixel to the next: at most the map's largest stretch, which the root of the sum of its
// squares bounds (with a little to spare for rounding).
float Slope(const Affine& inverse, float scale) {
    return std::fabs(scale) * 1.01f *
           std::sqrt(inverse.a * inverse.a + inverse.b * inverse.b + inverse.c * inverse.c +
                     inverse.d * inverse.d);
}

// The least and greatest of `distance` over a tile, from its centre and `slope`.
template <typename Distance>
auto SlopeSpan(float slope, const Distance& distance) {
    return [slope, &distance](int tx, int ty, int tx1, int ty1) {
        const int cx = (tx + tx1) / 2, cy = (ty + ty1) / 2;
        const float centre = distance(cx, cy);
        const float spread = slope * std::hypot(static_cast<float>(std::max(cx - tx, tx1 - 1 - cx)),
                                                static_cast<float>(std::max(cy - ty, ty1 - 1 - cy)));
        return std::pair{centre - spread, centre + spread};
    };
}

float RoundRectDistance(Vector2 p, const RoundRect& r) {
    const float radius = std::min({r.cornerRadius, r.halfSize.x, r.halfSize.y});
    const Vector2 q{std::fabs(p.x - r.center.x) - r.halfSize.x + radius,
                    std::fabs(p.y - r.center.y) - r.halfSize.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A path flattened into pixel space and turned into a signed distance per pixel of its bounds:
// each segment only visits the pixels within reach of it, and the inside comes from scanlines,
// so long thin paths across a large picture stay cheap. Distances are kept in square tiles, only
// those some segment reaches; the others are `far` all through.
class PathField {
public:
    static constexpr int kTile = 16;  // pixels a side, as the canvas paints

    std::vector<Segment> segments;
    std::vector<Segment> fillEdges;

    void Build(int x0, int y0, int x1, int y1, float reach) {
        left = x0;
        top = y0;
        columns = std::max(x1 - x0, 0);
        const int rows = std::max(y1 - y0, 0);
        tileColumns = (columns + kTile - 1) / kTile;
        tiles.assign(
            static_cast<std::size_t>(tileColumns) * static_cast<std::size_t>((rows + kTile - 1) / kTile),
            kNoTile);
        far = reach + 4.0f;
        // The tiles reached are counted first, so that their distances are made at once at
        // their size, not grown by doubling (a grid across a picture reaches most of its tiles).
        std::size_t reached = 0;
        VisitReach(x0, y0, x1, y1, [&](const Segment&, int tx, int ty, int, int) {
            int& tile = tiles[TileIndex(tx, ty)];
            if (tile == kNoTile) tile = static_cast<int>(reached++);
        });
        storage.assign(reached * kTile * kTile, far);
        VisitReach(x0, y0, x1, y1, [&](const Segment& s, int tx, int ty, int tx1, int ty1) {
            float* tile = &storage[static_cast<std::size_t>(tiles[TileIndex(tx, ty)]) * kTile * kTile];
            for (int y = ty; y < ty1; ++y) {
                float* row = tile + Within(y - top) * kTile;
                for (int x = tx; x < tx1; ++x) {
                    float& d = row[Within(x - left)];
                    d = std::min(
                        d, SegmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, s));
                }
            }
        });
        inside.clear();
        insideTiles.clear();
        if (fillEdges.empty()) return;
        inside.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        insideTiles.assign(tiles.size(), 0);
        std::vector<float> crossings;
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            crossings.clear();
            for (const Segment& e : fillEdges) {
                if ((e.a.y > py) != (e.b.y > py))
                    crossings.push_back(e.a.x + (py - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const int from = std::max(x0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
                const int to = std::min(x1, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
                for (int x = from; x < to; ++x) {
                    inside[Index(x, y)] = 1;
                    insideTiles[TileIndex(x, y)] = 1;
                }
            }
        }
    }

    [[nodiscard]] float SignedDistance(int x, int y) const {
        const int tile = tiles[TileIndex(x, y)];
        const float d = tile == kNoTile ? far
                                        : storage[static_cast<std::size_t>(tile) * kTile * kTile +
                                                  Within(y - top) * kTile + Within(x - left)];
        return !inside.empty() && inside[Index(x, y)] ? -d : d;
    }

    // The least and greatest distance over the tile holding (x, y): `far` all through where no
    // segment reaches and nothing is inside, else unbounded.
    [[nodiscard]] std::pair<float, float> TileSpan(int x, int y) const {
        const std::size_t tile = TileIndex(x, y);
        if (tiles[tile] == kNoTile && (insideTiles.empty() || !insideTiles[tile])) return {far, far};
        return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }

private:
    static constexpr int kNoTile = -1;

    // The end of the tile that `from` lies in (tiles start at `origin`), at most `limit`.
    static int TileEnd(int from, int origin, int limit) {
        return std::min(limit, origin + ((from - origin) / kTile + 1) * kTile);
    }
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - top) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(x - left);
    }
    // Offsets from the field's corner are never negative, which makes these shifts and masks.
    static std::size_t Within(int offset) { return static_cast<std::size_t>(offset) % kTile; }
    [[nodiscard]] std::size_t TileIndex(int x, int y) const {
        return static_cast<std::size_t>(y - top) / kTile * static_cast<std::size_t>(tileColumns) +
               static_cast<std::size_t>(x - left) / kTile;
    }
    // Calls visit(segment, x, y, x1, y1) for each tile part within `far` of each segment, in
    // the field (x0, y0)-(x1, y1).
    template <typename Visit>
    void VisitReach(int x0, int y0, int x1, int y1, Visit&& visit) const {
        for (const Segment& s : segments) {
            const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - far)));
            const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + far)));
            const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - far)));
            const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + far)));
            for (int ty = sy0; ty < sy1; ty = TileEnd(ty, top, sy1)) {
                const int ty1 = TileEnd(ty, top, sy1);
                for (int tx = sx0; tx < sx1; tx = TileEnd(tx, left, sx1))
                    visit(s, tx, ty, TileEnd(tx, left, sx1), ty1);
            }
        }
    }

    int left = 0;
    int top = 0;
    int columns = 0;
    int tileColumns = 0;
    float far = 0.0f;
    std::vector<int> tiles;  // index into storage of each tile's distances, or kNoTile
    std::vector<float> storage;
    std::vector<unsigned char> inside;
    std::vector<unsigned char> insideTiles;
};

}  // namespace

Canvas::Canvas(int widthPixels, int heightPixels, float pixelsPerUnit)
    : Canvas(widthPixels, heightPixels, pixelsPerUnit, 0, std::max(heightPixels, 1)) {}

Canvas::Canvas(int widthPixels, int heightPixels, float pixelsPerUnit, int firstRowKept, int endRowKept)
    : width(std::max(widthPixels, 1)),
      height(std::max(heightPixels, 1)),
      firstRow(std::clamp(firstRowKept, 0, height)),
      endRow(std::clamp(endRowKept, firstRow, height)),
      unitPixels(pixelsPerUnit),
      tilesAcross((width + kTile - 1) / kTile),
      tiles(static_cast<std::size_t>(tilesAcross) *
            static_cast<std::size_t>((endRow - firstRow + kTile - 1) / kTile)) {
    // Units to pixels: centre origin, y up, pixel rows from the top.
    stack.push_back({unitPixels, 0.0f, 0.0f, -unitPixels, static_cast<float>(width) * 0.5f,
                     static_cast<float>(height) * 0.5f});
}

Vector2 Canvas::HalfExtent() const {
    return {static_cast<float>(width) * 0.5f / unitPixels, static_cast<float>(height) * 0.5f / unitPixels};
}

void Canvas::Translate(Vector2 by) { stack.back() = stack.back().Then(Affine::Translation(by)); }
void Canvas::Rotate(float radians) { stack.back() = stack.back().Then(Affine::Rotation(radians)); }
void Canvas::Scale(float sx, float sy) { stack.back() = stack.back().Then(Affine::Scaling(sx, sy)); }

Canvas::Bounds Canvas::PixelBounds(Vector2 minUnits, Vector2 maxUnits, float marginUnits) const {
    const Affine& t = Current();
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const Vector2 corner :
         {minUnits, maxUnits, Vector2{minUnits.x, maxUnits.y}, Vector2{maxUnits.x, minUnits.y}}) {
        const Vector2 p = t.Apply(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float margin = marginUnits * t.LengthScale() + 2.0f;
    return {std::max(0, static_cast<int>(std::floor(x0 - margin))),
            std::max(firstRow, static_cast<int>(std::floor(y0 - margin))),
            std::min(width, static_cast<int>(std::ceil(x1 + margin))),
            std::min(endRow, static_cast<int>(std::ceil(y1 + margin)))};
}

float* Canvas::PixelAt(int x, int y) {
    const int row = y - firstRow;
    std::unique_ptr<float[]>& tile =
        tiles[static_cast<std::size_t>(row / kTile) * static_cast<std::size_t>(tilesAcross) +
              static_cast<std::size_t>(x / kTile)];
    if (!tile) tile = std::make_unique<float[]>(kTileFloats);
    return &tile[static_cast<std::size_t>((row % kTile) * kTile + x % kTile) * 4];
}

void Canvas::Blend(int x, int y, float r, float g, float b, float a) {
    float* px = PixelAt(x, y);
    const float keep = 1.0f - a;
    px[0] = r + px[0] * keep;
    px[1] = g + px[1] * keep;
    px[2] = b + px[2] * keep;
    px[3] = a + px[3] * keep;
}

template <typename Span, typename Distance>
void Canvas::Paint(Bounds bounds, const Style& style, float unitScale, Span&& span, Distance&& distance) {
    const ShapeProfile profile(style, unitScale);
    // Beyond the profile's reach either way every pixel gets the same (nothing outside, the plain
    // inside colour within), so those pixels skip the profile, and a tile lying wholly beyond it
    // skips the distances too. A pixel to spare covers rounding.
    const float reach = profile.Reach() + 1.0f;
    const Color inside = profile.At(-reach);
    for (int ty = bounds.y0; ty < bounds.y1; ty += kTile) {
        const int ty1 = std::min(ty + kTile, bounds.y1);
        for (int tx = bounds.x0; tx < bounds.x1; tx += kTile) {
            const int tx1 = std::min(tx + kTile, bounds.x1);
            const auto [least, most] = span(tx, ty, tx1, ty1);
            if (least > reach) continue;
            const bool within = most < -reach;
            if (within && !(inside.a > 0.0f)) continue;
            for (int y = ty; y < ty1; ++y) {
                for (int x = tx; x < tx1; ++x) {
                    const float d = within ? -reach - 1.0f : distance(x, y);
                    if (d > reach) continue;
                    const Color c = d < -reach ? inside : profile.At(d);
                    if (c.a > 0.0f) Blend(x, y, c.r, c.g, c.b, c.a);
                }
            }
        }
    }
}

void Canvas::Draw(const Shape& shape, const Style& style) {
    const Affine& t = Current();
    const float scale = t.LengthScale();
    const float margin = style.strokeWidth * 0.5f + style.glow;
    if (const auto* circle = std::get_if<Circle>(&shape)) {
        const Affine inverse = t.Inverse();
        const Vector2 r{circle->radius, circle->radius};
        const auto distance = [&](int x, int y) {
            return ((inverse.Apply(PixelCentre(x, y)) - circle->center).Magnitude() - circle->radius) * scale;
        };
        Paint(PixelBounds(circle->center - r, circle->center + r, margin), style, scale,
              SlopeSpan(Slope(inverse, scale), distance), distance);
    } else if (const auto* rect = std::get_if<RoundRect>(&shape)) {
        const Affine inverse = t.Inverse();
        const auto distance = [&](int x, int y) {
            return RoundRectDistance(inverse.Apply(PixelCentre(x, y)), *rect) * scale;
        };
        Paint(PixelBounds(rect->center - rect->halfSize, rect->center + rect->halfSize, margin), style, scale,
              SlopeSpan(Slope(inverse, scale), distance), distance);
    } else {
        static_assert(PathField::kTile == kTile, "the field's tiles are those painted");
        const Path& path = std::get<Path>(shape);
        PathField flat;
        Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const Path::Subpath& sub : path.subpaths) {
            const std::size_t n = sub.points.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Vector2 p = sub.points[i];
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                const Vector2 a = t.Apply(p);
                if (n == 1) flat.segments.push_back({a, a});
                if (i + 1 < n) flat.segments.push_back({a, t.Apply(sub.points[i + 1])});
            }
            if (sub.closed && n >= 3) {
                const Segment closing{t.Apply(sub.points[n - 1]), t.Apply(sub.points[0])};
                flat.segments.push_back(closing);
                for (std::size_t i = 0; i < n; ++i)
                    flat.fillEdges.push_back({t.Apply(sub.points[i]), t.Apply(sub.points[(i + 1) % n])});
            }
        }
        if (flat.segments.empty()) return;
        const Bounds bounds = PixelBounds(lo, hi, margin);
        if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) return;
        flat.Build(bounds.x0, bounds.y0, bounds.x1, bounds.y1, margin * scale);
        // The field is capped far from the path, so it has no slope to bound it with; its tiles
        // know where it is far all through.
        Paint(
            bounds, style, scale, [&](int x, int y, int, int) { return flat.TileSpan(x, y); },
            [&](int x, int y) { return flat.SignedDistance(x, y); });
    }
}

void Canvas::Background(Color color) {
    const float ca = color.a;
    const float r = color.r * ca, g = color.g * ca, b = color.b * ca;
    for (std::unique_ptr<float[]>& tile : tiles) {
        if (!tile) {
            // Under nothing the colour is all there is: the same values as below, written
            // without clearing the tile first. Rows and columns past the picture's edge are
            // never read.
            tile.reset(new float[kTileFloats]);
            for (std::size_t i = 0; i < kTileFloats; i += 4) {
                tile[i] = r;
                tile[i + 1] = g;
                tile[i + 2] = b;
                tile[i + 3] = ca;
            }
            continue;
        }
        for (std::size_t i = 0; i < kTileFloats; i += 4) {
            const float keep = 1.0f - tile[i + 3];
            tile[i] += color.r * ca * keep;
            tile[i + 1] += color.g * ca * keep;
            tile[i + 2] += color.b * ca * keep;
            tile[i + 3] += ca * keep;
        }
    }
}

Image Canvas::ToImage() const {
    Image image(width, height);
    CopyRowsTo(image);
    return image;
}

void Canvas::CopyRowsTo(Image& image) const {
    // A picture painted edge to edge repeats its background pixel after pixel: the same floats
    // give the same bytes, converted once.
    std::array<float, 4> last{};
    Image::Pixel lastPixel{};
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        // Most of a large picture is clear, which the image already is.
        if (!tiles[t]) continue;
        const int left = static_cast<int>(t % static_cast<std::size_t>(tilesAcross)) * kTile;
        const int top = firstRow + static_cast<int>(t / static_cast<std::size_t>(tilesAcross)) * kTile;
        for (int y = top; y < std::min(top + kTile, endRow); ++y) {
            for (int x = left; x < std::min(left + kTile, width); ++x) {
                const float* px = &tiles[t][static_cast<std::size_t>((y - top) * kTile + (x - left)) * 4];
                if (px[0] == 0.0f && px[1] == 0.0f && px[2] == 0.0f && px[3] == 0.0f) continue;
                if (std::memcmp(px, last.data(), sizeof(last)) != 0) {
                    std::memcpy(last.data(), px, sizeof(last));
                    lastPixel = Image::Pixel::Of(px[0], px[1], px[2], px[3]);
                }
                image.Set(x, y, lastPixel);
            }
        }
    }
}

}  // namespace twintilt
