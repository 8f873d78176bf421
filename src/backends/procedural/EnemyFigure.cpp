/*
 * Paints one frame of an enemy from its kind, the words in its clip name and a phase that runs
 * from 0 to 1. Draw turns these into pose numbers (recoil, bob, hit flash) and one Look, then
 * passes that Look to the shared parts and to one body painter. The painters work in fixed units
 * with the front towards -x, and Draw sets the scale. Later shapes cover earlier ones, so the
 * order legs, gun, body, muzzle flash matters.
 */
#include "backends/procedural/EnemyFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

constexpr float kTau = 2.0f * math::kPi;

struct Look {
    Color color;
    Color fill;
    float line;
    float glow;
};

void Eye(Canvas& canvas, Vector2 at, float radius, const Look& look) {
    canvas.Draw(Circle{at, radius},
                Style::NeonFilled(Palette::kWhite, look.color, look.line * 0.6f, look.glow * 0.4f));
    canvas.Draw(Circle{at + Vector2{-radius * 0.35f, 0.0f}, radius * 0.45f}, Style::Filled(Palette::kInk));
}

void Gun(Canvas& canvas, Vector2 at, Vector2 half, const Look& look) {
    canvas.Draw(RoundRect{at, half, half.y * 0.5f},
                Style::NeonFilled(look.fill, look.color, look.line, look.glow * 0.6f));
}

// The legs run half a cycle apart. The knee follows the lift both ways but the foot only rises, so
// it never sinks below -1.3: at step = pi/2 the foot at -x is at -1.22 and the other stays at
// -1.3.
void Legs(Canvas& canvas, float step, const Look& look) {
    const Style leg = Style::Neon(look.color, look.line * 1.2f, look.glow * 0.4f);
    for (int i = -1; i <= 1; i += 2) {
        const float s = static_cast<float>(i);
        const float lift = 0.08f * std::sin(step + (i > 0 ? math::kPi : 0.0f));
        canvas.Draw(
            Path::Polyline(
                {{s * 0.3f, -0.6f}, {s * 0.55f, -0.95f + lift}, {s * 0.45f, -1.3f + std::max(lift, 0.0f)}}),
            leg);
    }
}

// The tuft comes first so that the round body covers its roots.
void Grunt(Canvas& canvas, const Look& look) {
    canvas.Draw(Path::Polygon({{-0.35f, 0.45f}, {-0.2f, 0.95f}, {0.0f, 0.5f}, {0.2f, 1.0f}, {0.35f, 0.48f}}),
                Style::NeonFilled(look.fill, look.color, look.line, look.glow * 0.5f));
    canvas.Draw(Circle{{0.05f, -0.05f}, 0.62f},
                Style::NeonFilled(look.fill, look.color, look.line, look.glow));
    Eye(canvas, {-0.25f, 0.1f}, 0.2f, look);
    canvas.Draw(Path::Polyline({{-0.45f, -0.3f}, {-0.25f, -0.22f}, {-0.05f, -0.3f}}),
                Style::Neon(look.color, look.line * 0.8f, 0.0f));
}

// The horns come first: the body's top edge at 0.73 hides their outer roots at 0.7.
void Brute(Canvas& canvas, const Look& look) {
    canvas.Draw(Path::Polyline({{-0.5f, 0.7f}, {-0.75f, 1.2f}, {-0.3f, 0.8f}}),
                Style::Neon(look.color, look.line, look.glow * 0.5f));
    canvas.Draw(Path::Polyline({{0.5f, 0.7f}, {0.8f, 1.2f}, {0.35f, 0.8f}}),
                Style::Neon(look.color, look.line, look.glow * 0.5f));
    canvas.Draw(RoundRect{{0.05f, -0.05f}, {0.72f, 0.78f}, 0.22f},
                Style::NeonFilled(look.fill, look.color, look.line * 1.2f, look.glow));
    Eye(canvas, {-0.35f, 0.3f}, 0.14f, look);
    Eye(canvas, {0.05f, 0.3f}, 0.14f, look);
    canvas.Draw(
        Path::Polyline({{-0.5f, -0.2f}, {-0.35f, -0.05f}, {-0.2f, -0.2f}, {-0.05f, -0.05f}, {0.1f, -0.2f}}),
        Style::Neon(Palette::kWhite, look.line * 0.6f, 0.0f));
}

void Teleport(Canvas& canvas, float phase, const Look& look) {
    canvas.Draw(Path::Polygon({{0.0f, 1.0f}, {0.65f, 0.0f}, {0.0f, -0.9f}, {-0.65f, 0.0f}}),
                Style::NeonFilled(look.fill, look.color, look.line, look.glow));
    canvas.Draw(RoundRect{{-0.15f, 0.12f}, {0.28f, 0.07f}, 0.07f},
                {Palette::kWhite, look.color, look.line * 0.5f, look.glow * 0.5f, 0.6f, 0.0f});
    // One phase carries the four stars once round a flat ellipse, a quarter turn apart; at phase 0
    // the first is at (0.95, 0.05) and the second at (0, 0.4).
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * (phase + static_cast<float>(i) * 0.25f);
        const Vector2 at{std::cos(a) * 0.95f, std::sin(a) * 0.35f + 0.05f};
        canvas.Draw(NeonKit::Star(at, 0.12f, 0.04f, 4, 0.0f),
                    {Palette::kWhite, look.color, look.line * 0.4f, look.glow * 0.5f, 0.6f, 0.3f});
    }
}

void Camouflage(Canvas& canvas, float phase, const Look& look) {
    canvas.Draw(RoundRect{{0.1f, -0.15f}, {0.7f, 0.5f}, 0.45f},
                Style::NeonFilled(look.fill, look.color, look.line, look.glow));
    Path stripes;
    for (int i = 0; i < 3; ++i) {
        const float x = -0.25f + 0.3f * static_cast<float>(i);
        stripes.MoveTo({x, 0.25f}).LineTo({x + 0.12f, -0.05f}).LineTo({x, -0.45f});
    }
    canvas.Draw(stripes, Style::Neon(look.color.WithAlpha(0.6f), look.line * 0.7f, 0.0f));
    canvas.Draw(
        Path::Polyline({{0.5f, -0.3f}, {0.95f, -0.2f}, {1.05f, 0.1f + 0.1f * std::sin(kTau * phase)}}),
        Style::Neon(look.color, look.line, look.glow * 0.4f));
    canvas.Draw(Path::Line({-0.35f, 0.3f}, {-0.45f, 0.6f}), Style::Neon(look.color, look.line, 0.0f));
    // Last, so that the eye covers the upper end of its stalk.
    Eye(canvas, {-0.45f, 0.65f}, 0.17f, look);
}

void Spin(Canvas& canvas, float phase, const Look& look) {
    canvas.Save();
    canvas.Rotate(kTau * phase);
    canvas.Draw(NeonKit::Star({0, 0}, 0.95f, 0.62f, 10, 0.0f),
                Style::NeonFilled(look.fill, look.color, look.line, look.glow));
    canvas.Draw(Circle{{0, 0}, 0.42f}, Style::Neon(look.color.WithAlpha(0.6f), look.line * 0.7f, 0.0f));
    canvas.Restore();
    // Drawn after Restore, so the eye stays in place and keeps looking towards -x while the body
    // turns.
    Eye(canvas, {-0.05f, 0.0f}, 0.22f, look);
}

}  // namespace

void EnemyFigure::Draw(Canvas& canvas, Kind kind, std::string_view clip, float phase, Vector2 half) {
    // Indexed by the value of Kind without a check, so the order must follow the enumerators and a
    // new kind needs its colour here.
    static constexpr Color kColors[] = {Palette::kOrange, Palette::kRed, Palette::kViolet, Palette::kGreen,
                                        Palette::kYellow};
    const bool shot = ArtName::Has(clip, "shot") || ArtName::Has(clip, "shoot") || ArtName::Has(clip, "fire");
    const bool hit = ArtName::Has(clip, "hit") || ArtName::Has(clip, "hurt");
    const bool walk = ArtName::Has(clip, "walk") || ArtName::Has(clip, "move") || ArtName::Has(clip, "run");
    // The flash is full at the start of a hit clip and gone at its end.
    const float flash = hit ? 1.0f - phase : 0.0f;
    const Color base = kColors[static_cast<int>(kind)];
    const Color color = Color::Lerp(base, Palette::kWhite, 0.7f * flash);
    // The fill moves from 20% to 70% of the line colour with the flash; halfway through a hit it
    // is at 45%.
    const Look look{color, Color::Lerp(Palette::kInk, color, 0.2f + 0.5f * flash).WithAlpha(0.95f), 0.07f,
                    0.18f};
    // Pushes the figure back along +x and eases out: 0.2 at phase 0, 0.05 at 0.5, 0 at 1.
    const float recoil = shot ? 0.2f * (1.0f - phase) * (1.0f - phase) : 0.0f;
    // Whole numbers of swings per clip, two when walking and one otherwise, so a looping clip ends
    // where it began.
    const float bob = (walk ? 0.06f : 0.04f) * std::sin(kTau * phase * (walk ? 2.0f : 1.0f));

    canvas.Save();
    // Both axes take the height's scale to keep the proportions; half.x plays no part.
    canvas.Scale(half.y / 1.4f, half.y / 1.4f);
    // Before the Translate below, so the feet stay put while the rest bobs and recoils. The idle
    // factor of 0.5 covers half a sine, from lift 0 back to lift 0, so the loop has no jump.
    if (kind != Kind::Teleport && kind != Kind::Spin) Legs(canvas, kTau * phase * (walk ? 2.0f : 0.5f), look);
    canvas.Translate({recoil, bob});
    // The gun hangs behind this point: the brute's barrel ends exactly on it (-1.12 + 0.32 -
    // 0.32), the others' 0.04 short of it.
    const Vector2 muzzle = kind == Kind::Brute ? Vector2{-1.12f, -0.3f} : Vector2{-1.02f, -0.35f};
    Gun(canvas, muzzle + Vector2{0.32f, 0.0f},
        kind == Kind::Brute ? Vector2{0.32f, 0.18f} : Vector2{0.28f, 0.11f}, look);
    switch (kind) {
        case Kind::Grunt:
            Grunt(canvas, look);
            break;
        case Kind::Brute:
            Brute(canvas, look);
            break;
        case Kind::Teleport:
            Teleport(canvas, phase, look);
            break;
        case Kind::Camouflage:
            Camouflage(canvas, phase, look);
            break;
        case Kind::Spin:
            Spin(canvas, phase, look);
            break;
    }
    // The flash shrinks from 0.3 to nothing at phase 0.45, and the strict comparison keeps its
    // size above zero. It takes `base`, so a hit does not whiten its glow colour.
    if (shot && phase < 0.45f) {
        const float size = 0.3f * (1.0f - phase / 0.45f);
        canvas.Draw(NeonKit::Star(muzzle, size, size * 0.4f, 6, 0.2f),
                    {Palette::kWhite, base, size * 0.12f, size, 0.7f, 0.6f});
    }
    canvas.Restore();
}

}  // namespace twintilt
