#include "backends/procedural/ButtonFigure.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

Color ColorFor(std::string_view label) {
    if (ArtName::Has(label, "back")) return Palette::kMagenta;
    if (ArtName::Has(label, "start") || ArtName::Has(label, "retry") || ArtName::Has(label, "play"))
        return Palette::kGreen;
    if (ArtName::Has(label, "score")) return Palette::kYellow;
    return Palette::kCyan;
}

}  // namespace

std::string ButtonFigure::LabelFor(std::string_view name) {
    return ArtName::Label(name,
                          {"button", "buttons", "btn", "ui", "touch", "world", "skeleton", "anim", "plate"});
}

bool ButtonFigure::IsRound(std::string_view label) { return label == "PAUSE"; }

void ButtonFigure::Draw(Canvas& canvas, std::string_view label, std::string_view clip, float phase,
                        Vector2 half) {
    const bool pushed = ArtName::Has(clip, "push") || ArtName::Has(clip, "press");
    const bool off = ArtName::Has(clip, "off");
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float breath = (pushed || off) ? 0.0f : 0.5f + 0.5f * std::sin(2.0f * math::kPi * phase);
    const float press = pushed ? std::sin(math::kPi * std::min(phase * 1.5f, 1.0f)) : 0.0f;
    Color color = ColorFor(label);
    if (off) color = Color{0.45f, 0.45f, 0.55f, 1.0f};
    const float unit = std::min(half.x, half.y);
    const float scale = 1.0f - 0.08f * press;
    canvas.Save();
    canvas.Scale(scale, scale);
    const Color fill = Color::Lerp(Palette::kInk, color, 0.15f + 0.45f * press).WithAlpha(off ? 0.6f : 0.9f);
    const float reach = glow * (off ? 0.2f : 0.6f + 0.4f * std::max(breath, press));
    if (IsRound(label)) {
        canvas.Draw(Circle{{0, 0}, unit * 0.92f}, Style::NeonFilled(fill, color, unit * 0.1f, reach));
        for (int side = -1; side <= 1; side += 2) {
            canvas.Draw(
                RoundRect{
                    {static_cast<float>(side) * unit * 0.24f, 0}, {unit * 0.1f, unit * 0.4f}, unit * 0.05f},
                Style::NeonFilled(off ? color : Palette::kWhite, color, unit * 0.04f, unit * 0.1f));
        }
    } else {
        canvas.Draw(RoundRect{{0, 0}, half * 0.94f, unit * 0.45f},
                    Style::NeonFilled(fill, color, unit * 0.09f, reach));
        const Color text = off ? Palette::Dim(Palette::kWhite, 0.5f) : Palette::kWhite;
        NeonKit::Label(canvas, label, {0, 0}, unit * 0.62f, text, half.x * 1.6f);
    }
    canvas.Restore();
}

}  // namespace twintilt
