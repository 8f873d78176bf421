/*
 * Draws animated instruction signs: a neon panel with a small looping scene chosen by the clip's
 * name. Draw maps the name to a Picture, paints the frame, and either fills the panel with text or
 * moves the origin to the left part and hands over to one scene function. The scenes measure
 * everything in `r` around that origin and depend only on the phase, so they scale with the sign
 * and keep no state. CaptionFor supplies the wording separately, and Draw does not paint it.
 */
#include "backends/procedural/SignFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

enum class Picture { Roll, Tap, ShootDown, Block, WellDone, None };

// Compares whole names, so a clip with an extra suffix falls through to None and is shown as a
// text label. CaptionFor tests the same names, and a new clip has to be added to both.
Picture PictureFor(std::string_view clip) {
    const std::string c = ArtName::Lower(clip);
    if (c == "gyroup" || c == "gyrodown") return Picture::Roll;
    if (c == "tiltright" || c == "tiltleft") return Picture::Tap;
    if (c == "shotbullet") return Picture::ShootDown;
    if (c == "block") return Picture::Block;
    if (c == "welldone") return Picture::WellDone;
    return Picture::None;
}

void Device(Canvas& canvas, float r, Color color) {
    canvas.Draw(RoundRect{{0, 0}, {r * 0.9f, r * 0.52f}, r * 0.12f},
                Style::NeonFilled(Palette::kInk, color, r * 0.06f, r * 0.12f));
    canvas.Draw(RoundRect{{0, 0}, {r * 0.72f, r * 0.4f}, r * 0.04f},
                Style::Neon(color.WithAlpha(0.5f), r * 0.025f, 0.0f));
}

void Arrowhead(Canvas& canvas, Vector2 tip, float angle, float size, Color color) {
    // `back` is the unit vector opposite to the pointing direction and `side` is perpendicular to
    // it; the two barbs run from the tip along their mix.
    const Vector2 back{std::cos(angle + math::kPi), std::sin(angle + math::kPi)};
    const Vector2 side{-back.y, back.x};
    canvas.Draw(Path::Polyline({tip + (back + side * 0.7f) * size, tip, tip + (back - side * 0.7f) * size}),
                Style::Neon(color, size * 0.25f, size * 0.3f));
}

void Roll(Canvas& canvas, float r, float phase, bool up) {
    const float direction = up ? 1.0f : -1.0f;
    canvas.Save();
    // Swings out to 0.45 radians at phase 0.5 and returns to level, so the clip can repeat without
    // a jump. The Restore below keeps the arrow from turning with the device.
    canvas.Rotate(direction * 0.45f * std::sin(math::kPi * phase));
    Device(canvas, r, Palette::kCyan);
    canvas.Restore();
    const float from = math::kPi * 0.3f, to = math::kPi * 0.7f;
    canvas.Draw(Path::Arc({0, 0}, r * 1.05f, from, to, 16),
                Style::Neon(Palette::kYellow, r * 0.06f, r * 0.1f));
    // The arc spans 54 to 126 degrees over the top. Rolling up puts the tip at the 126 degree end,
    // pointing along the counter-clockwise tangent; rolling down mirrors that.
    const float tipAngle = up ? to : from;
    const Vector2 tip{std::cos(tipAngle) * r * 1.05f, std::sin(tipAngle) * r * 1.05f};
    Arrowhead(canvas, tip, tipAngle + direction * math::kPi * 0.5f, r * 0.22f, Palette::kYellow);
}

void Tap(Canvas& canvas, float r, float phase, bool right) {
    Device(canvas, r, Palette::kCyan);
    const float side = right ? 1.0f : -1.0f;
    canvas.Draw(Path::Line({0, -r * 0.4f}, {0, r * 0.4f}),
                Style::Neon(Palette::kCyan.WithAlpha(0.3f), r * 0.02f, 0.0f));
    const Vector2 at{side * r * 0.42f, -r * 0.05f};
    // The ripple grows from 0.08 r to 0.38 r and has faded out completely at its widest, which
    // hides the restart.
    canvas.Draw(Circle{at, r * (0.08f + 0.3f * phase)},
                Style::Neon(Palette::kMagenta.WithAlpha(1.0f - phase), r * 0.05f, r * 0.08f));
    canvas.Draw(Circle{at, r * 0.09f},
                Style::NeonFilled(Palette::kWhite, Palette::kMagenta, r * 0.03f, r * 0.08f));
    // The shot leaves on the tapped side, travelling from 0.5 r to 1.4 r from the centre.
    const float shotX = side * r * (0.5f + 0.9f * phase);
    canvas.Draw(RoundRect{{shotX, r * 0.7f}, {r * 0.14f, r * 0.05f}, r * 0.05f},
                Style::NeonFilled(Palette::kWhite, Palette::kCyan, r * 0.02f, r * 0.1f));
}

void Burst(Canvas& canvas, Vector2 at, float size, Color color) {
    canvas.Draw(NeonKit::Star(at, size, size * 0.35f, 8, 0.0f),
                {Palette::kWhite, color, size * 0.1f, size * 0.6f, 0.7f, 0.6f});
}

void ShootDown(Canvas& canvas, float r, float phase) {
    // Bullet and shot start at r and -r and close in at equal speed: at phase 0.3 they are at half
    // of r, and at 0.6 both reach the centre, where the burst grows from 0.2 r to 0.7 r.
    const float meet = 0.6f;
    if (phase < meet) {
        const float t = phase / meet;
        const float enemyX = r * (1.0f - t);
        const float playerX = -r * (1.0f - t);
        canvas.Draw(NeonKit::Star({enemyX, 0}, r * 0.16f, r * 0.09f, 8, 0.0f),
                    Style::NeonFilled(Palette::kOrange, Palette::kRed, r * 0.03f, r * 0.1f));
        canvas.Draw(RoundRect{{playerX, 0}, {r * 0.2f, r * 0.07f}, r * 0.07f},
                    Style::NeonFilled(Palette::kWhite, Palette::kCyan, r * 0.03f, r * 0.12f));
    } else {
        Burst(canvas, {0, 0}, r * (0.2f + 0.5f * (phase - meet) / (1.0f - meet)), Palette::kYellow);
    }
    canvas.Draw(Circle{{0, 0}, r * 0.95f}, Style::Neon(Palette::kCyan.WithAlpha(0.25f), r * 0.02f, 0.0f));
}

void Block(Canvas& canvas, float r, float phase) {
    canvas.Draw(RoundRect{{-r * 0.55f, 0}, {r * 0.2f, r * 0.45f}, r * 0.2f},
                Style::NeonFilled(Palette::kInk, Palette::kCyan, r * 0.05f, r * 0.1f));
    const float impact = 0.5f;
    // Opacity climbs from 0.5 to 1 at the impact and sinks back to 0.5, so both ends of the clip
    // match.
    const float shield = phase < impact ? 0.5f + phase : 1.0f - (phase - impact);
    // The arc's foremost point lies at -0.55 r + 0.55 r = 0, exactly where the bullet arrives at
    // the impact; moving either means moving the other.
    canvas.Draw(Path::Arc({-r * 0.55f, 0}, r * 0.55f, -math::kPi * 0.4f, math::kPi * 0.4f, 16),
                Style::Neon(Palette::kWhite.WithAlpha(std::clamp(shield, 0.2f, 1.0f)), r * 0.06f, r * 0.15f));
    if (phase < impact) {
        canvas.Draw(NeonKit::Star({r * (0.9f - 0.9f * phase / impact), 0}, r * 0.15f, r * 0.08f, 8, 0.0f),
                    Style::NeonFilled(Palette::kOrange, Palette::kRed, r * 0.03f, r * 0.1f));
    } else {
        // Shrinks from 0.25 r to a quarter of that at phase 1. The factor 1.5 keeps the size above
        // zero to the end.
        Burst(canvas, {0.0f, 0}, r * 0.25f * (1.0f - (phase - impact) * 1.5f), Palette::kOrange);
    }
}

void Caption(Canvas& canvas, std::string_view text, Vector2 center, float capHeight, float maxWidth) {
    NeonKit::Label(canvas, text, center, capHeight, Palette::kWhite, maxWidth);
}

}  // namespace

// The returned views point at string literals and stay valid for good. An unknown clip gives an
// empty view.
std::string_view SignFigure::CaptionFor(std::string_view clip) {
    const std::string c = ArtName::Lower(clip);
    if (c == "gyroup" || c == "gyrodown") return "ROLL\nTO AIM";
    if (c == "tiltright") return "TAP RIGHT\nTO SHOOT";
    if (c == "tiltleft") return "TAP LEFT\nTO SHOOT";
    if (c == "shotbullet") return "SHOOT THE\nBULLETS";
    if (c == "block") return "BLOCK WITH\nA SHOOTER";
    if (c == "welldone") return "WELL DONE!";
    return {};
}

void SignFigure::Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float unit = std::min(half.x, half.y);
    const Picture picture = PictureFor(clip);
    const Color frame = picture == Picture::WellDone ? Palette::kGreen : Palette::kCyan;
    NeonKit::Panel(canvas, {0, 0}, half * 0.97f, unit * 0.2f, frame, unit * 0.05f, glow);
    if (picture == Picture::WellDone) {
        const float pulse = 1.0f + 0.08f * std::sin(2.0f * math::kPi * phase);
        // The width limit pulses along with the height; a fixed limit could hold the text back as
        // it grows.
        NeonKit::Label(canvas, "WELL DONE!", {0, 0}, unit * 0.6f * pulse, Palette::kGreen,
                       half.x * 1.45f * pulse);
        for (int i = 0; i < 4; ++i) {
            // The stars sit a quarter turn apart and go half a turn per clip, so each ends where
            // another began and the loop shows no seam.
            const float a = 2.0f * math::kPi * (phase * 0.5f + static_cast<float>(i) * 0.25f);
            canvas.Draw(NeonKit::Star({std::cos(a) * half.x * 0.85f, std::sin(a) * half.y * 0.7f},
                                      unit * 0.1f, unit * 0.04f, 4, 0.0f),
                        Style::NeonFilled(Palette::kWhite, Palette::kYellow, unit * 0.02f, unit * 0.06f));
        }
        return;
    }
    if (picture == Picture::None) {
        Caption(canvas, ArtName::Label(clip), {0, 0}, unit * 0.35f, half.x * 1.7f);
        return;
    }
    const float r = half.y * 0.7f;
    canvas.Save();
    // Places the scene by the sign's height, not its width: for a half size of (3, 1) the centre
    // is at x = -1.95 with r = 0.7, and a wider sign only gains room on the right.
    canvas.Translate({-half.x + half.y * 1.05f, 0});
    switch (picture) {
        case Picture::Roll:
            Roll(canvas, r, phase, ArtName::Lower(clip) == "gyroup");
            break;
        case Picture::Tap:
            Tap(canvas, r, phase, ArtName::Lower(clip) == "tiltright");
            break;
        case Picture::ShootDown:
            ShootDown(canvas, r, phase);
            break;
        case Picture::Block:
            Block(canvas, r, phase);
            break;
        // Both have returned above; naming them keeps the switch complete without a default.
        case Picture::WellDone:
        case Picture::None:
            break;
    }
    // The right part stays free for the caption the content lays over it, worded for the device.
    canvas.Restore();
}

}  // namespace twintilt
