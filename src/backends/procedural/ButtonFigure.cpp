/*
 * Paints one button plate, with the clip name choosing the state and the phase driving its
 * movement. An idle plate only changes its glow, a pushed one also shrinks and brightens, and
 * "off" holds the glow low.
 */
#include "backends/procedural/ButtonFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

void ButtonFigure::Draw(Canvas& canvas, std::string_view clip, float phase, Vector2 half) {
    const bool pushed = ArtName::Has(clip, "push") || ArtName::Has(clip, "press");
    const bool off = ArtName::Has(clip, "off");
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float breath = (pushed || off) ? 0.0f : 0.5f + 0.5f * std::sin(2.0f * math::kPi * phase);
    // One press fills the first two thirds of the clip: phase 1/3 gives 1, and from 2/3 on the
    // plate is back at rest.
    const float press = pushed ? std::sin(math::kPi * std::min(phase * 1.5f, 1.0f)) : 0.0f;
    const Color color = off ? Color{0.45f, 0.45f, 0.55f, 1.0f} : Palette::kCyan;
    const float unit = std::min(half.x, half.y);
    // A full press shrinks the plate to 0.92, its outline and glow included.
    const float scale = 1.0f - 0.08f * press;
    canvas.Save();
    canvas.Scale(scale, scale);
    const Color fill = Color::Lerp(Palette::kInk, color, 0.15f + 0.45f * press).WithAlpha(off ? 0.6f : 0.9f);
    const float reach = glow * (off ? 0.2f : 0.6f + 0.4f * std::max(breath, press));
    canvas.Draw(RoundRect{{0, 0}, half * 0.94f, unit * 0.45f},
                Style::NeonFilled(fill, color, unit * 0.09f, reach));
    canvas.Restore();
}

}  // namespace twintilt
