/*
 * Draws the target at one moment of a clip, with no state kept between calls: the clip's name, the
 * phase and the size fix the picture. Draw first asks LevelShown for the level, which sets the
 * colour, cracks and pips, then works out the hit's flash and shake, and lays the shapes from the
 * outer ring inwards, with the marks on top.
 */
#include "backends/procedural/TargetFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

constexpr float kTau = 2.0f * math::kPi;

Color LevelColor(int level) {
    if (level >= 3) return Palette::kCyan;
    if (level == 2) return Palette::kYellow;
    return Palette::kRed;
}

}  // namespace

int TargetFigure::LevelShown(std::string_view clip, float phase) {
    const int level = ArtName::TrailingNumber(clip, kFullHealth);
    // "hit2" shows 2 until phase 0.5 and 1 from then on; a hit at 0 stays at 0. "heal2" goes from
    // 2 to 3 at the same point.
    if (ArtName::Has(clip, "hit")) return phase < 0.5f ? level : std::max(level - 1, 0);
    if (ArtName::Has(clip, "heal")) return phase < 0.5f ? level : level + 1;
    return level;
}

void TargetFigure::Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half) {
    canvas.Save();
    // Both axes scale by the height, so the figure stays round in a wide or narrow frame.
    canvas.Scale(half.y / 1.2f, half.y / 1.2f);
    const int level = std::clamp(LevelShown(clip, phase), 0, 6);
    const bool hit = ArtName::Has(clip, "hit");
    const bool heal = ArtName::Has(clip, "heal");
    // Gone by phase 0.4, before the level drops at 0.5.
    const float flash = hit ? std::max(0.0f, 1.0f - phase * 2.5f) : 0.0f;
    // Starts from 0 and dies away to 0 at phase 1, so the figure ends where it stood.
    const float shake = hit ? 0.07f * std::sin(phase * 60.0f) * (1.0f - phase) : 0.0f;
    const Color color = Color::Lerp(LevelColor(level), Palette::kWhite, 0.6f * flash);
    const float pulse = 0.5f + 0.5f * std::sin(kTau * phase);
    canvas.Translate({shake, 0.0f});

    canvas.Draw(Circle{{0, 0}, 1.05f}, Style::Neon(color.WithAlpha(0.35f), 0.03f, 0.08f));
    const Color fill = Color::Lerp(Palette::kInk, color, 0.2f + 0.3f * flash).WithAlpha(0.95f);
    canvas.Draw(NeonKit::RegularPolygon({0, 0}, 0.78f, 6, math::kPi / 6.0f),
                Style::NeonFilled(fill, color, 0.08f, 0.25f));
    const float core = 0.26f + 0.05f * pulse;
    canvas.Draw(Circle{{0, 0}, core},
                {Color::Lerp(color, Palette::kWhite, 0.5f), Color::Clear(), 0.0f, 0.3f, 0.6f, 0.0f});
    // Cracks add up: level 2 has this one, levels 1 and 0 have the next as well.
    if (level <= 2) {
        canvas.Draw(Path::Polyline({{-0.55f, 0.35f}, {-0.3f, 0.15f}, {-0.35f, -0.05f}, {-0.15f, -0.2f}}),
                    Style::Neon(Palette::kWhite.WithAlpha(0.8f), 0.035f, 0.0f));
    }
    if (level <= 1) {
        canvas.Draw(
            Path::Polyline({{0.6f, -0.25f}, {0.35f, -0.1f}, {0.4f, 0.15f}, {0.2f, 0.3f}, {0.25f, 0.55f}}),
            Style::Neon(Palette::kWhite.WithAlpha(0.8f), 0.035f, 0.0f));
    }
    for (int i = 0; i < level; ++i) {
        // The pips make one full turn per clip, so a repeat joins up. At level 3 they start at 0,
        // 120 and 240 degrees.
        const float a = kTau * (phase + static_cast<float>(i) / static_cast<float>(std::max(level, 1)));
        canvas.Draw(Circle{{std::cos(a) * 1.05f, std::sin(a) * 1.05f}, 0.085f},
                    {Palette::kWhite, color, 0.04f, 0.12f, 0.6f, 0.5f});
    }
    if (heal) {
        // The ring grows from radius 0.4 to 1.15 and has faded out at phase 1.
        const float ring = 0.4f + phase * 0.75f;
        canvas.Draw(Circle{{0, 0}, ring}, Style::Neon(Palette::kGreen.WithAlpha(1.0f - phase), 0.08f, 0.2f));
    }
    canvas.Restore();
}

}  // namespace twintilt
