/*
 * Paints splats, gibs, cans, floors and the shapes for names without a painter of their own. Sizes
 * are mostly fractions of the smaller half extent, which keeps round shapes round in a frame of
 * any proportion. Variation comes from the hash of a name, either through Dice or by picking a
 * shape directly, so nothing has to be stored between frames. Dice hands out its numbers in
 * sequence, so adding, removing or reordering rolls changes the look of existing names.
 */
#include "backends/procedural/GoreArt.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

float Smaller(Vector2 half) { return std::min(half.x, half.y); }

// A small deterministic sequence for the shapes of one name.
class Dice {
public:
    // Xorshift never leaves a state of 0, so the lowest bit is forced on. Two seeds that differ
    // only in that bit therefore give the same sequence.
    explicit Dice(std::uint32_t seed) : state(seed | 1u) {}
    // Advances the state and returns one of 10000 steps from 0 to 0.9999, so 1 is never reached.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000u) / 10000.0f;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state;
};

// Places the corners at even angles and takes one roll for each, moving its radius by up to
// `roughness` either way: a radius of 10 with roughness 0.25 gives corners between 7.5 and 12.5.
// Roughness below 1 keeps every corner on its own side of the centre.
Path Blob(Vector2 center, float radius, int corners, float roughness, Dice& dice) {
    Path path;
    // The loop appends to back(), so the subpath has to exist first.
    path.subpaths.push_back({{}, true});
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(corners);
        const float r = radius * (1.0f - roughness + roughness * 2.0f * dice.Next());
        path.subpaths.back().points.push_back(center + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return path;
}

}  // namespace

// Rolls are spent in a fixed order: 14 for the blot, one for the number of drops, then angle,
// distance and size for each drop.
void GoreArt::BloodSplat(Canvas& canvas, std::string_view name, Vector2 half) {
    Dice dice(ArtName::Hash(name));
    const float r = Smaller(half);
    const Style blood{Palette::kWhite.WithAlpha(0.85f), Color::Clear(), 0.0f, r * 0.08f, 0.35f, 0.0f};
    canvas.Draw(Blob({0, 0}, r * 0.5f, 14, 0.25f, dice), blood);
    // Next() stays below 1, so the product truncates to 0..4 and there are 7 to 11 drops.
    const int drops = 7 + static_cast<int>(dice.Next() * 5.0f);
    for (int i = 0; i < drops; ++i) {
        const float a = dice.Between(0.0f, 2.0f * math::kPi);
        const float distance = dice.Between(0.45f, 0.85f) * r;
        const Vector2 at{std::cos(a) * distance, std::sin(a) * distance};
        const float size = dice.Between(0.05f, 0.16f) * r;
        // The streak starts at 0.6 of the drop's distance, 0.27 to 0.51 of r from the centre, so
        // that it seems to fly out of the blot.
        canvas.Draw(Path::Line(at * 0.6f, at),
                    Style::Neon(Palette::kWhite.WithAlpha(0.8f), size * 0.9f, 0.0f));
        canvas.Draw(Circle{at, size}, blood);
    }
}

void GoreArt::Gib(Canvas& canvas, std::string_view name, std::string_view owner, Vector2 half) {
    // Mixing both hashes gives the same piece a different outline for each owner. If the two are
    // equal the seed is 0, which Dice accepts.
    Dice dice(ArtName::Hash(name) ^ ArtName::Hash(owner));
    const Color color = Palette::ForName(owner.empty() ? name : owner);
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    const bool round = ArtName::Has(name, "head") || ArtName::Has(name, "eye");
    // Heads and eyes get many corners and little roughness, 0.69 to 0.81 of r, and look round;
    // other pieces get six rough corners and look like shards.
    const Path shape =
        round ? Blob({0, 0}, r * 0.75f, 16, 0.08f, dice) : Blob({0, 0}, r * 0.85f, 6, 0.35f, dice);
    canvas.Draw(shape, Style::NeonFilled(Palette::Dim(color, 0.25f).WithAlpha(0.95f), color, r * 0.1f, glow));
    canvas.Draw(Path::Polyline({{-r * 0.3f, r * 0.1f}, {0.0f, -r * 0.15f}, {r * 0.25f, r * 0.05f}}),
                Style::Neon(Palette::kRed.WithAlpha(0.8f), r * 0.08f, 0.0f));
}

void GoreArt::Can(Canvas& canvas, bool crushed, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float hw = half.x * 0.7f, hh = half.y * 0.85f;
    const float line = Smaller(half) * 0.1f;
    const Style body = Style::NeonFilled(Palette::Dim(Palette::kRed, 0.4f), Palette::kRed, line, glow);
    if (crushed) {
        // A waist pinched in a zig-zag.
        canvas.Draw(Path::Polygon({{-hw, hh},
                                   {hw, hh},
                                   {hw * 0.8f, hh * 0.25f},
                                   {hw * 1.05f, 0.0f},
                                   {hw * 0.7f, -hh * 0.3f},
                                   {hw, -hh},
                                   {-hw, -hh},
                                   {-hw * 0.75f, -hh * 0.2f},
                                   {-hw * 1.05f, hh * 0.1f},
                                   {-hw * 0.8f, hh * 0.35f}}),
                    body);
    } else {
        canvas.Draw(RoundRect{{0, 0}, {hw, hh}, hw * 0.25f}, body);
        canvas.Draw(NeonKit::Star({0, 0}, hw * 0.45f, hw * 0.2f, 5, math::kPi * 0.5f),
                    Style::Neon(Palette::kYellow, line * 0.6f, 0.0f));
    }
    // Both bands are drawn over either body, so a crushed can still reads as the same can.
    canvas.Draw(Path::Line({-hw * 0.9f, hh * 0.7f}, {hw * 0.9f, hh * 0.7f}),
                Style::Neon(Palette::kWhite, line * 0.8f, 0.0f));
    canvas.Draw(Path::Line({-hw * 0.9f, -hh * 0.7f}, {hw * 0.9f, -hh * 0.7f}),
                Style::Neon(Palette::kWhite, line * 0.8f, 0.0f));
}

// Records the shapes in a Sketch for the caller instead of painting them; the disc goes first
// because it would cover the rest.
Sketch GoreArt::ArenaFloor(Vector2 half) {
    Sketch sketch;
    const float r = Smaller(half);
    sketch.Draw(Circle{{0, 0}, r}, Style::Filled(Color{0.07f, 0.05f, 0.14f, 1.0f}));
    Path spokes;
    for (int i = 0; i < 24; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / 24.0f;
        // Spokes start at 0.12 of r, because 24 lines meeting in the centre would merge into a
        // blot.
        spokes.MoveTo(Vector2{std::cos(a), std::sin(a)} * r * 0.12f)
            .LineTo(Vector2{std::cos(a), std::sin(a)} * r * 0.98f);
    }
    sketch.Draw(spokes, Style::Neon(Palette::kViolet.WithAlpha(0.08f), r * 0.003f, 0.0f));
    for (int i = 1; i <= 6; ++i) {
        // Dividing by 6.2 puts the sixth ring at about 0.97 of r, inside the rim; dividing by 6
        // would lay it on the rim.
        sketch.Draw(Circle{{0, 0}, r * static_cast<float>(i) / 6.2f},
                    Style::Neon(Palette::kViolet.WithAlpha(0.14f), r * 0.003f, r * 0.008f));
    }
    sketch.Draw(Circle{{0, 0}, r}, Style::Neon(Palette::kViolet.WithAlpha(0.5f), r * 0.006f, 0.0f));
    return sketch;
}

void GoreArt::ArenaRing(Canvas& canvas, Vector2 half) {
    const float r = Smaller(half);
    // The glow keeps a floor of 2% of the radius however little room the frame leaves.
    const float glow = std::max(NeonKit::GlowRoom(canvas, half), r * 0.02f);
    canvas.Draw(Circle{{0, 0}, r * 0.985f}, Style::Neon(Palette::kWhite, r * 0.008f, glow));
    Path ticks;
    for (int i = 0; i < 72; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / 72.0f;
        // Ticks stand 5 degrees apart and every sixth, so one each 30 degrees, reaches further
        // inwards. They end at 0.975 of r, just short of the circle at 0.985.
        const float inner = (i % 6 == 0) ? 0.93f : 0.96f;
        ticks.MoveTo(Vector2{std::cos(a), std::sin(a)} * r * inner)
            .LineTo(Vector2{std::cos(a), std::sin(a)} * r * 0.975f);
    }
    canvas.Draw(ticks, Style::Neon(Palette::kWhite.WithAlpha(0.7f), r * 0.004f, 0.0f));
}

void GoreArt::MenuFloor(Canvas& canvas, Vector2 half) {
    // Lines converge to a vanishing point above the strip, rows get closer towards the horizon.
    const Color color = Palette::kMagenta;
    canvas.Draw(RoundRect{{0, 0}, half, 0.0f}, Style::Filled(Color{0.08f, 0.02f, 0.1f, 0.9f}));
    Path grid;
    for (int i = -16; i <= 16; ++i) {
        // A line's x shrinks to 0.35 at the top and grows to 1.6 below the strip, so all 33 lines
        // aim at one point, about 1.73 half.y above the centre.
        const float x = static_cast<float>(i) / 16.0f * half.x;
        grid.MoveTo({x * 0.35f, half.y}).LineTo({x * 1.6f, -half.y * 1.6f});
    }
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        // Squaring t bunches the rows at the top: in units of half.y they lie at 1, 0.94, 0.78,
        // 0.5, 0.11 and -0.39.
        const float y = half.y - (t * t) * half.y * 2.0f;
        grid.MoveTo({-half.x, y}).LineTo({half.x, y});
    }
    // Widths and glows here are fixed drawing units, not fractions of the frame, so they do not
    // grow with `half`.
    canvas.Draw(grid, Style::Neon(color.WithAlpha(0.45f), 0.05f, 0.1f));
    canvas.Draw(Path::Line({-half.x, half.y * 0.97f}, {half.x, half.y * 0.97f}),
                Style::Neon(color, 0.1f, 0.3f));
}

void GoreArt::Floater(Canvas& canvas, std::string_view name, Vector2 half) {
    const std::uint32_t hash = ArtName::Hash(name);
    const Color color = Palette::FromHash(name).WithAlpha(0.7f);
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half) * 0.8f;
    const float line = r * 0.1f;
    // The remainder is 0 to 3, and `default` takes 3, the plus sign.
    switch (hash % 4u) {
        case 0:
            canvas.Draw(NeonKit::RegularPolygon({0, 0}, r, 3, math::kPi * 0.5f),
                        Style::Neon(color, line, glow));
            break;
        case 1:
            canvas.Draw(NeonKit::RegularPolygon({0, 0}, r, 4, math::kPi * 0.25f),
                        Style::Neon(color, line, glow));
            break;
        case 2:
            canvas.Draw(Circle{{0, 0}, r * 0.9f}, Style::Neon(color, line, glow));
            break;
        default:
            canvas.Draw(Path::Line({-r, 0}, {r, 0}).MoveTo({0, -r}).LineTo({0, r}),
                        Style::Neon(color, line * 1.2f, glow));
            break;
    }
}

void GoreArt::Fallback(Canvas& canvas, std::string_view name, Vector2 half) {
    const std::uint32_t hash = ArtName::Hash(name);
    const Color color = Palette::FromHash(name);
    const float glow = NeonKit::GlowRoom(canvas, half);
    // Gives 3 to 8 sides: a hash of 10 leaves 4 and makes a heptagon.
    const int sides = 3 + static_cast<int>(hash % 6u);
    const float r = Smaller(half) * 0.92f;
    canvas.Draw(NeonKit::RegularPolygon({0, 0}, r, sides, math::kPi * 0.5f),
                Style::NeonFilled(Palette::Dim(color, 0.2f).WithAlpha(0.85f), color, r * 0.08f, glow));
    // The inner outline is half a turn from the outer one. With an odd number of sides it points
    // the opposite way; with an even number it lines up.
    canvas.Draw(NeonKit::RegularPolygon({0, 0}, r * 0.5f, sides, -math::kPi * 0.5f),
                Style::Neon(color.WithAlpha(0.7f), r * 0.05f, 0.0f));
}

}  // namespace twintilt
