/*
 * Draws neon people from strokes and rounded shapes, posed purely by clip name and phase, with no
 * state kept between frames. Both public methods mirror and scale the canvas, turn the phase into
 * a few pose amounts such as recoil or tilt, then draw the shared Body with their own arms and
 * props over it. Later draws cover earlier ones, so the order of the calls sets what is in front.
 * Save and Restore must stay paired, since the poses are built from nested transforms.
 */
#include "backends/procedural/PlayerFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

constexpr float kTau = 2.0f * math::kPi;

// Eases from 0 to 1 with zero slope at both edges and holds outside them. For edges 0 and 0.3, x =
// 0.15 gives t = 0.5 and a result of 0.5. The edges must differ, as their difference is the
// divisor.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

struct Look {
    Color color;
    float line;
    float glow;
};

// Legs, torso and head; `breath` lifts the upper body, `lean` tips it back (radians).
void Body(Canvas& canvas, const Look& look, float breath, float lean, float visorGlow) {
    const Style limb = Style::Neon(look.color, look.line * 1.4f, look.glow * 0.6f);
    canvas.Draw(Path::Polyline({{-0.2f, -0.5f}, {-0.3f, -1.25f}, {-0.5f, -1.28f}}), limb);
    canvas.Draw(Path::Polyline({{0.2f, -0.5f}, {0.3f, -1.25f}, {0.1f, -1.28f}}), limb);
    canvas.Save();
    // Moves the pivot to the hips at y = -0.5, so the upper body leans about that point; the legs
    // are drawn before this and stay planted.
    canvas.Translate({0.0f, -0.5f + breath});
    canvas.Rotate(-lean);
    canvas.Translate({0.0f, 0.5f});
    const Color fill = Color::Lerp(Palette::kInk, look.color, 0.18f).WithAlpha(0.95f);
    canvas.Draw(RoundRect{{0.0f, -0.1f}, {0.48f, 0.52f}, 0.24f},
                Style::NeonFilled(fill, look.color, look.line, look.glow));
    canvas.Draw(NeonKit::RegularPolygon({0.0f, -0.12f}, 0.14f, 4, 0.0f),
                Style::Neon(look.color, look.line * 0.7f, 0.0f));
    canvas.Draw(Circle{{0.0f, 0.78f}, 0.34f}, Style::NeonFilled(fill, look.color, look.line, look.glow));
    const Color visor = Color::Lerp(look.color, Palette::kWhite, 0.35f + 0.4f * visorGlow);
    canvas.Draw(RoundRect{{-0.14f, 0.8f}, {0.2f, 0.075f}, 0.075f},
                {visor, Color::Clear(), 0.0f, look.glow * 0.6f, 0.5f, 0.0f});
    canvas.Restore();
}

void Flash(Canvas& canvas, Vector2 at, float size, Color color) {
    // Lets callers shrink a flash down to zero without a check of their own.
    if (size <= 0.0f) return;
    canvas.Draw(NeonKit::Star(at, size, size * 0.4f, 6, 0.3f),
                {Palette::kWhite, color, size * 0.12f, size * 0.8f, 0.7f, 0.6f});
}

void Can(Canvas& canvas, Vector2 at, float angle, float crush) {
    canvas.Save();
    canvas.Translate(at);
    canvas.Rotate(angle);
    // A full crush takes the half height from 0.22 to 0.121 while the half width grows from 0.12
    // to 0.15.
    const float h = 0.22f * (1.0f - 0.45f * crush);
    canvas.Draw(RoundRect{{0, 0}, {0.12f + 0.03f * crush, h}, 0.04f},
                Style::NeonFilled(Palette::Dim(Palette::kRed, 0.45f), Palette::kRed, 0.035f, 0.06f));
    canvas.Draw(Path::Line({-0.1f, h * 0.45f}, {0.1f, h * 0.45f}),
                Style::Neon(Palette::kWhite, 0.025f, 0.0f));
    canvas.Restore();
}

}  // namespace

void PlayerFigure::Shooter(Canvas& canvas, Color color, std::string_view clip, float phase, Vector2 half) {
    canvas.Save();
    // Both axes use half.y, so the figure keeps its proportions and half.x plays no part. With
    // everything below in mirrored space, -x is forward and +x is backward.
    canvas.Scale(-half.y / 1.4f, half.y / 1.4f);  // drawn facing -x, shown facing +x
    const Look look{color, 0.07f, 0.16f};
    const bool shot = ArtName::Has(clip, "shot") || ArtName::Has(clip, "shoot");
    const bool block = ArtName::Has(clip, "block");
    const float breath = 0.035f * std::sin(kTau * phase);
    // The kick is strongest on the first frame and dies off quadratically: 0.18 at phase 0, 0.045
    // at 0.5, 0 at 1.
    const float recoil = shot ? 0.18f * (1.0f - phase) * (1.0f - phase) : 0.0f;
    // Half a sine wave, so the shield is down at both ends of the clip and fully up at phase 0.5.
    const float shield = block ? std::sin(math::kPi * phase) : 0.0f;

    canvas.Save();
    canvas.Translate({recoil * 0.5f, 0.0f});
    Body(canvas, look, block ? -0.08f * shield : breath, block ? 0.15f * shield : 0.0f,
         0.5f + 0.5f * std::sin(kTau * phase));
    canvas.Draw(Path::Polyline({{0.28f, 0.22f}, {0.48f, -0.2f}, {0.38f, -0.45f}}),
                Style::Neon(color, look.line * 1.3f, look.glow * 0.5f));
    // Adds to the half recoil already applied to the body, so the gun arm kicks three times as
    // far: 0.27 against 0.09 at phase 0.
    canvas.Translate({recoil, 0.0f});
    canvas.Draw(Path::Line({-0.15f, 0.2f}, {-0.45f, 0.05f}),
                Style::Neon(color, look.line * 1.3f, look.glow * 0.5f));
    canvas.Draw(RoundRect{{-0.6f, 0.06f}, {0.32f, 0.12f}, 0.06f},
                Style::NeonFilled(Palette::Dim(color, 0.35f), Color::Lerp(color, Palette::kWhite, 0.3f),
                                  look.line, look.glow));
    canvas.Draw(RoundRect{{-0.5f, -0.1f}, {0.08f, 0.1f}, 0.03f}, Style::Neon(color, look.line * 0.8f, 0.0f));
    canvas.Restore();
    // Drawn after the Restore, so the flash stays put while the gun recoils. Its size falls from
    // 0.26 to 0.13 at phase 0.225 and reaches 0 at 0.45.
    if (shot && phase < 0.45f) Flash(canvas, {-0.95f, 0.06f}, 0.26f * (1.0f - phase / 0.45f), color);
    if (block) {
        const Color ring = Color::Lerp(color, Palette::kWhite, 0.3f).WithAlpha(shield);
        // The arcs are centred on the angle pi, which is the figure's front in mirrored space.
        canvas.Draw(Path::Arc({0.15f, 0.0f}, 1.12f, math::kPi * 0.68f, math::kPi * 1.32f, 24),
                    {Palette::Dim(color, 0.2f).WithAlpha(0.0f), ring, 0.09f, 0.3f, 0.8f * shield, 0.6f});
        canvas.Draw(Path::Arc({0.15f, 0.0f}, 0.98f, math::kPi * 0.72f, math::kPi * 1.28f, 20),
                    Style::Neon(ring.WithAlpha(0.5f * shield), 0.04f, 0.0f));
    }
    canvas.Restore();
}

void PlayerFigure::MenuPlayer(Canvas& canvas, Color color, std::string_view clip, float phase, Vector2 half) {
    canvas.Save();
    canvas.Scale(-half.y / 1.4f, half.y / 1.4f);  // drawn facing -x, shown facing +x
    const Look look{color, 0.07f, 0.16f};
    const bool drink = ArtName::Has(clip, "drink");
    // Drink: raise (to 0.3), drink (to 0.6), crush (to 2/3), lower the empty hand (to 0.9).
    const float raise = drink ? SmoothStep(0.0f, 0.3f, phase) * (1.0f - SmoothStep(0.7f, 0.9f, phase)) : 0.0f;
    // Leans the body, brightens the visor, tips the can and switches on the bubbles together. It
    // holds at 1 from 0.45 to 0.6 and is back at 0 by 0.667, before the hand starts down at 0.7.
    const float tilt =
        drink ? SmoothStep(0.3f, 0.45f, phase) * (1.0f - SmoothStep(0.6f, 0.667f, phase)) : 0.0f;
    const float crush = drink ? SmoothStep(0.6f, 0.667f, phase) : 0.0f;
    // The can disappears at the moment crush reaches 1, and the flash below takes its place in the
    // hand.
    const bool holding = !drink || phase < 0.667f;
    const float breath = drink ? 0.0f : 0.035f * std::sin(kTau * phase);
    Body(canvas, look, breath, 0.25f * tilt, tilt);
    canvas.Draw(Path::Polyline({{0.28f, 0.22f}, {0.48f, -0.2f}, {0.38f, -0.45f}}),
                Style::Neon(color, look.line * 1.3f, look.glow * 0.5f));
    // The shoulder carries the same breath offset as the upper body, or the arm would come loose
    // from it; the hand's resting place does not move.
    const Vector2 shoulder{-0.22f, 0.22f + breath};
    const Vector2 hip{-0.55f, -0.35f};
    const Vector2 mouth{-0.42f, 0.72f};
    const Vector2 hand = Vector2::Lerp(hip, mouth, raise);
    const Vector2 elbow = Vector2::Lerp(Vector2{-0.5f, -0.05f}, Vector2{-0.75f, 0.3f}, raise);
    canvas.Draw(Path::Polyline({shoulder, elbow, hand}),
                Style::Neon(color, look.line * 1.3f, look.glow * 0.5f));
    if (holding) {
        Can(canvas, hand + Vector2{-0.05f, 0.05f}, -1.9f * tilt, crush);
        if (tilt > 0.5f) {
            for (int i = 0; i < 3; ++i) {
                // Nine rises per clip, staggered by a third: at phase 0.5 the three bubbles are at
                // 0.5, 0.83 and 0.16 of their way up, fading as they go.
                const float rise = std::fmod(phase * 9.0f + static_cast<float>(i) * 0.33f, 1.0f);
                canvas.Draw(Circle{{-0.55f - 0.1f * static_cast<float>(i), 0.95f + rise * 0.35f},
                                   0.04f + 0.02f * rise},
                            Style::Neon(Palette::kWhite.WithAlpha(1.0f - rise), 0.02f, 0.0f));
            }
        }
    } else {
        // Starts at full size as the can vanishes and has shrunk to nothing by phase 0.8.
        Flash(canvas, hand, 0.22f * (1.0f - SmoothStep(0.667f, 0.8f, phase)), Palette::kYellow);
    }
    canvas.Restore();
}

}  // namespace twintilt
