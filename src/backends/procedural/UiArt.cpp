/*
 * Draws the interface's pictures as neon shapes and stroke lettering around the origin, y up,
 * reaching `half` to each side. Where a name is given it picks the words and colours: TitleFor
 * serves both Backdrop and Title, CaptionFor serves Caption, and Button hands pause names to
 * PauseIcon. Sizes are fractions of the frame, often of its shorter side, so a picture keeps its
 * look at other sizes. The functions share no changing state, but within each one the order of the
 * draws matters, because later shapes cover earlier ones.
 */
#include "backends/procedural/UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

// Sizes taken from the shorter side keep round parts round and inside a long frame.
float Smaller(Vector2 half) { return std::min(half.x, half.y); }

const Color kUiColor = Palette::kCyan;

// Faint lines across a panel, the arcade screen's grid.
void Grid(Canvas& canvas, Vector2 half, float spacing, Color color) {
    Path lines;
    // Starts one spacing in and stops short of the far side, so the edges get no line: half width
    // 1 at spacing 0.5 gives lines at -0.5, 0 and 0.5. The spacing must be above 0 or the loop
    // would not end.
    for (float x = -half.x + spacing; x < half.x; x += spacing)
        lines.MoveTo({x, -half.y}).LineTo({x, half.y});
    for (float y = -half.y + spacing; y < half.y; y += spacing)
        lines.MoveTo({-half.x, y}).LineTo({half.x, y});
    canvas.Draw(lines, Style::Neon(color, spacing * 0.03f, 0.0f));
}

}  // namespace

void UiArt::Digit(Canvas& canvas, char digit, Vector2 half) {
    const Color color = Color::Lerp(kUiColor, Palette::kWhite, 0.55f);
    const float cap = half.y * 1.6f;
    const std::string text(1, digit);
    // At least one and a half pixels thick, so small digits do not break up: at 48 pixels per unit
    // that is about 0.03 units.
    const float line = std::max(cap * 0.13f, 1.5f / canvas.PixelsPerUnit());
    Path path = StrokeFont::Text(text, {0, 0}, cap);
    const float width = StrokeFont::Measure(text, cap).x;
    // Height sets the size first and width only shrinks it. For a half size of 0.4 by 1 the digit
    // is 1.07 wide against a limit of 0.68, so its cap height falls from 1.6 to 1.02. The line
    // keeps the thickness found above.
    if (width > half.x * 1.7f) {
        path = StrokeFont::Text(text, {0, 0}, cap * half.x * 1.7f / width);
    }
    canvas.Draw(path, {Color::Clear(), color, line,
                       std::min(NeonKit::GlowRoom(canvas, half) + half.x * 0.2f, line * 3.0f), 0.7f, 0.6f});
}

void UiArt::Switch(Canvas& canvas, bool on, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    // Serves as both half height and corner radius, which gives the track its fully rounded ends.
    const float r = half.y * 0.85f;
    const Color color = on ? Palette::kGreen : Palette::Dim(Palette::kMagenta, 0.8f);
    canvas.Draw(
        RoundRect{{0, 0}, {half.x * 0.95f, r}, r},
        Style::NeonFilled(Palette::Dim(color, on ? 0.35f : 0.12f).WithAlpha(0.9f), color, r * 0.14f, glow));
    // The knob's centre lies one radius in from the track's end, right for on and left for off: at
    // a half size of 2 by 1 it is 1.05 from the middle.
    const float knobX = (on ? 1.0f : -1.0f) * (half.x * 0.95f - r);
    canvas.Draw(
        Circle{{knobX, 0}, r * 0.72f},
        Style::NeonFilled(on ? Palette::kWhite : Palette::Dim(Palette::kWhite, 0.5f), color, r * 0.1f, 0.0f));
    // The word goes on the side the knob leaves free, a little under half as far out.
    const float labelX = -knobX * 0.45f;
    NeonKit::Label(canvas, on ? "ON" : "OFF", {labelX, 0}, r * 0.8f,
                   on ? Palette::kWhite : Palette::Dim(Palette::kWhite, 0.7f), half.x * 0.9f);
}

// The first match wins, so the order is a ranking: a name that has both "pause" and "menu" reads
// "PAUSED". An empty result means no known title, and callers must test for it. The views point at
// literals, so they stay valid.
std::string_view UiArt::TitleFor(std::string_view name) {
    if (ArtName::Has(name, "pause")) return "PAUSED";
    if (ArtName::Has(name, "gameover") || ArtName::Has(name, "game_over") || ArtName::Has(name, "over"))
        return "GAME OVER";
    if (ArtName::Has(name, "option")) return "OPTIONS";
    if (ArtName::Has(name, "tilt")) return "TILT WARNING";
    if (ArtName::Has(name, "tutorial")) return "TUTORIAL";
    if (ArtName::Has(name, "score")) return "SCORES";
    if (ArtName::Has(name, "menu") || ArtName::Has(name, "title")) return "TWINTILT";
    return {};
}

void UiArt::Backdrop(Canvas& canvas, std::string_view name, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float unit = Smaller(half);
    canvas.Draw(RoundRect{{0, 0}, half, unit * 0.06f}, Style::Filled(Palette::kInk.WithAlpha(0.86f)));
    Grid(canvas, half * 0.985f, unit * 0.18f, kUiColor.WithAlpha(0.07f));
    // The glow is never less than a fixed share of the panel, even when the frame leaves little
    // room for it.
    canvas.Draw(RoundRect{{0, 0}, half * 0.97f, unit * 0.06f},
                Style::Neon(kUiColor, unit * 0.012f, std::max(glow, unit * 0.03f)));
    const std::string_view title = TitleFor(name);
    // A name without a title gets the plain panel and grid.
    if (title.empty()) return;
    // The title's text doubles as the key for colour and extra lines here and in Title, so a
    // change of wording in TitleFor has to be made in these comparisons too.
    const bool tilt = title == "TILT WARNING";
    const Color color = tilt ? Palette::kYellow : (title == "GAME OVER" ? Palette::kMagenta : kUiColor);
    NeonKit::Label(canvas, title, {0, half.y * 0.68f}, unit * 0.16f, color, half.x * 1.6f);
    canvas.Draw(Path::Line({-half.x * 0.5f, half.y * 0.5f}, {half.x * 0.5f, half.y * 0.5f}),
                Style::Neon(color.WithAlpha(0.6f), unit * 0.008f, unit * 0.02f));
    if (tilt) {
        NeonKit::Label(canvas, "HOLD YOUR DEVICE UPRIGHT\nTO KEEP PLAYING", {0, half.y * 0.18f},
                       unit * 0.075f, Palette::kWhite, half.x * 1.6f);
    } else if (title == "PAUSED" || title == "GAME OVER") {
        NeonKit::Label(canvas, title == "PAUSED" ? "TIME" : "YOU SURVIVED", {0, half.y * 0.32f}, unit * 0.06f,
                       Palette::Dim(Palette::kWhite, 0.8f), half.x * 1.6f);
    }
}

void UiArt::Title(Canvas& canvas, std::string_view name, Vector2 half) {
    std::string_view title = TitleFor(name);
    // Kept in a named string because `title` may become a view of it, and it has to live until the
    // label is drawn.
    const std::string words = ArtName::Label(name, {"title"});
    if (title.empty()) title = words;
    const Color color = title == "GAME OVER"      ? Palette::kMagenta
                        : title == "TILT WARNING" ? Palette::kYellow
                                                  : kUiColor;
    NeonKit::Label(canvas, title, {0, half.y * 0.1f}, half.y * 1.1f, color, half.x * 1.85f);
    canvas.Draw(Path::Line({-half.x * 0.6f, -half.y * 0.75f}, {half.x * 0.6f, -half.y * 0.75f}),
                Style::Neon(color.WithAlpha(0.7f), half.y * 0.06f, half.y * 0.15f));
}

std::string UiArt::CaptionFor(std::string_view name) {
    const std::string words = ArtName::Label(name, {"label", "text", "caption"});
    // Compares the whole caption, so a longer one that merely contains the word is left as it is.
    if (words == "SFX") return "SOUND FX";
    if (words == "WAVE") return "WAVE FX";
    return words;
}

void UiArt::Caption(Canvas& canvas, std::string_view name, Vector2 half) {
    NeonKit::Label(canvas, CaptionFor(name), {0, 0}, half.y * 1.2f, Palette::kWhite, half.x * 1.85f);
}

void UiArt::GameLogo(Canvas& canvas, Vector2 half) {
    const float unit = half.y;
    NeonKit::Label(canvas, "TWINTILT", {0, unit * 0.15f}, unit * 0.95f, Palette::kCyan, half.x * 1.8f);
    // A faint second copy, shifted slightly right and down and drawn over the first, gives the
    // letters a coloured fringe. Both copies need the same height and width limit, or they would
    // drift apart.
    NeonKit::Label(canvas, "TWINTILT", {unit * 0.04f, unit * 0.11f}, unit * 0.95f,
                   Palette::kMagenta.WithAlpha(0.35f), half.x * 1.8f);
    NeonKit::Label(canvas, "ROLL  AIM  SURVIVE", {0, -unit * 0.72f}, unit * 0.22f, Palette::kYellow,
                   half.x * 1.2f);
}

void UiArt::TiltIcon(Canvas& canvas, Vector2 half) {
    const float unit = Smaller(half);
    const float glow = NeonKit::GlowRoom(canvas, half);
    // The device drawn lying back (flattened), the arrow standing it up, the upright device.
    canvas.Draw(RoundRect{{-unit * 0.42f, -unit * 0.15f}, {unit * 0.36f, unit * 0.08f}, unit * 0.04f},
                Style::NeonFilled(Palette::kInk, Palette::Dim(kUiColor, 0.6f), unit * 0.025f, glow * 0.5f));
    canvas.Draw(RoundRect{{unit * 0.42f, unit * 0.12f}, {unit * 0.34f, unit * 0.2f}, unit * 0.04f},
                Style::NeonFilled(Palette::kInk, kUiColor, unit * 0.03f, unit * 0.08f));
    // The arc runs over the top from 153 degrees down to 45, so it leads from the flat device on
    // the left to the upright one on the right.
    canvas.Draw(Path::Arc({0.0f, -unit * 0.3f}, unit * 0.35f, math::kPi * 0.85f, math::kPi * 0.25f, 16),
                Style::Neon(Palette::kYellow, unit * 0.035f, unit * 0.06f));
    // Works out the arc's end point from the same centre, radius and final angle, about (0.25,
    // -0.05) times `unit`. Change these together with the arc, or the arrowhead comes off its
    // line.
    const Vector2 tip{std::cos(math::kPi * 0.25f) * unit * 0.35f,
                      -unit * 0.3f + std::sin(math::kPi * 0.25f) * unit * 0.35f};
    canvas.Draw(Path::Polyline({tip + Vector2{-unit * 0.14f, unit * 0.02f}, tip,
                                tip + Vector2{-unit * 0.02f, -unit * 0.14f}}),
                Style::Neon(Palette::kYellow, unit * 0.035f, unit * 0.06f));
}

void UiArt::Splash(Canvas& canvas, Vector2 half) {
    const float unit = Smaller(half);
    canvas.Background(Palette::kInk);
    Grid(canvas, half, unit * 0.14f, Palette::kViolet.WithAlpha(0.12f));
    // Two tilted bars either side of a core: the game's two shooters and target.
    for (int side = -1; side <= 1; side += 2) {
        // As -1 or 1 it mirrors both the place and the tilt, so the two bars lean opposite ways.
        const float s = static_cast<float>(side);
        // Saved and restored for each bar, or the second would be moved and turned from where the
        // first ended. Moving before rotating turns each bar about its own centre.
        canvas.Save();
        canvas.Translate({s * unit * 0.5f, unit * 0.22f});
        canvas.Rotate(s * 0.35f);
        canvas.Draw(RoundRect{{0, 0}, {unit * 0.06f, unit * 0.24f}, unit * 0.06f},
                    Style::NeonFilled(Palette::kInk, side < 0 ? Palette::kCyan : Palette::kMagenta,
                                      unit * 0.025f, unit * 0.08f));
        canvas.Restore();
    }
    canvas.Draw(Circle{{0, unit * 0.22f}, unit * 0.13f},
                Style::NeonFilled(Palette::kInk, Palette::kWhite, unit * 0.025f, unit * 0.1f));
    NeonKit::Label(canvas, "TWINTILT", {0, -unit * 0.3f}, unit * 0.18f, Palette::kCyan, half.x * 1.5f);
    NeonKit::Label(canvas, "ROLL  AIM  SURVIVE", {0, -unit * 0.58f}, unit * 0.055f, Palette::kMagenta,
                   half.x * 1.5f);
}

void UiArt::Logo(Canvas& canvas, Vector2 half) {
    const float unit = Smaller(half);
    // This triangle and the next share a centre and size but point opposite ways, so together they
    // form a six-pointed star.
    canvas.Draw(NeonKit::RegularPolygon({0, unit * 0.2f}, unit * 0.35f, 3, math::kPi * 0.5f),
                Style::Neon(Palette::kYellow, unit * 0.03f, unit * 0.12f));
    canvas.Draw(NeonKit::RegularPolygon({0, unit * 0.2f}, unit * 0.35f, 3, -math::kPi * 0.5f),
                Style::Neon(Palette::kCyan, unit * 0.03f, unit * 0.12f));
    NeonKit::Label(canvas, "TILTWORKS", {0, -unit * 0.45f}, unit * 0.14f, Palette::kWhite, half.x * 1.4f);
    NeonKit::Label(canvas, "PRESENTS", {0, -unit * 0.7f}, unit * 0.06f, Palette::Dim(Palette::kWhite, 0.7f),
                   half.x * 1.4f);
}

void UiArt::PauseIcon(Canvas& canvas, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    canvas.Draw(Circle{{0, 0}, r * 0.9f},
                Style::NeonFilled(Palette::kInk.WithAlpha(0.7f), kUiColor, r * 0.09f, glow));
    for (int side = -1; side <= 1; side += 2) {
        // Centres 0.24 r either side of the middle and half widths of 0.1 r leave a gap of 0.28 r
        // between the bars.
        canvas.Draw(RoundRect{{static_cast<float>(side) * r * 0.24f, 0}, {r * 0.1f, r * 0.4f}, r * 0.05f},
                    Style::NeonFilled(Palette::kWhite, kUiColor, r * 0.04f, r * 0.1f));
    }
}

void UiArt::Button(Canvas& canvas, std::string_view name, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float unit = Smaller(half);
    // Tested before the rest, so a pause button gets the icon alone, without panel or words.
    if (ArtName::Has(name, "pause")) {
        PauseIcon(canvas, half);
        return;
    }
    // The first match decides here as well: a name with both "back" and "start" is magenta.
    const Color color = ArtName::Has(name, "back")    ? Palette::kMagenta
                        : ArtName::Has(name, "start") ? Palette::kGreen
                        : ArtName::Has(name, "daily") ? Palette::kYellow
                                                      : Palette::kCyan;
    NeonKit::Panel(canvas, {0, 0}, half * 0.96f, unit * 0.4f, color, unit * 0.1f, glow);
    const std::string label =
        ArtName::Label(name, {"button", "btn", "ui", "touch", "world", "plate", "wide"});
    NeonKit::Label(canvas, label, {0, 0}, unit * 0.8f, Palette::kWhite, half.x * 1.6f);
}

void UiArt::Sign(Canvas& canvas, std::string_view name, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float unit = Smaller(half);
    // Health signs are a bare "+1" and weapon signs a pair of chevrons; both return before the
    // panel, which only the other names get.
    if (ArtName::Has(name, "heal") || ArtName::Has(name, "health")) {
        NeonKit::Label(canvas, "+1", {0, 0}, unit * 1.1f, Palette::kGreen, half.x * 1.8f);
        return;
    }
    if (ArtName::Has(name, "weapon")) {
        for (int i = 0; i < 2; ++i) {
            // The chevrons' feet lie at -0.35 and 0.1 times `unit`. The upper one is drawn second
            // and at full strength, the lower at 0.6, so the pair seems to point upwards.
            const float y = unit * (-0.35f + 0.45f * static_cast<float>(i));
            canvas.Draw(Path::Polyline({{-unit * 0.6f, y}, {0, y + unit * 0.5f}, {unit * 0.6f, y}}),
                        Style::Neon(Palette::kYellow.WithAlpha(0.6f + 0.4f * static_cast<float>(i)),
                                    unit * 0.16f, glow));
        }
        return;
    }
    const Color color = Palette::ForName(name);
    NeonKit::Panel(canvas, {0, 0}, half * 0.96f, unit * 0.25f, color, unit * 0.06f, glow);
    const std::string label = ArtName::Label(name, {"sign"});
    // A name that yields no words still gets a mark. Both arms are views, so the label is not
    // copied, and the string above outlives the call.
    NeonKit::Label(canvas, label.empty() ? std::string_view("!") : std::string_view(label), {0, 0},
                   unit * 0.5f, Palette::kWhite, half.x * 1.7f);
}

void UiArt::EdgeFade(Canvas& canvas, Vector2 half) {
    // Bands thinner than a screen pixel at the strip's usual size, so no steps show; the fall-off
    // is squared so the flash hugs the edge.
    constexpr int kBands = 48;
    for (int i = 0; i < kBands; ++i) {
        // Each band's top comes from the same formula as the next band's bottom, so neighbours
        // meet without a gap or overlap.
        const float bottom = -half.y + 2.0f * half.y * static_cast<float>(i) / kBands;
        const float top = -half.y + 2.0f * half.y * static_cast<float>(i + 1) / kBands;
        // Taken at the band's middle: about 0.99 for the lowest band and 0.01 for the highest,
        // which squared give an alpha near 0.98 at the bottom edge and almost nothing at the top.
        const float fade = 1.0f - (static_cast<float>(i) + 0.5f) / kBands;
        canvas.Draw(Path::Polygon({{-half.x, bottom}, {half.x, bottom}, {half.x, top}, {-half.x, top}}),
                    Style::Filled(Palette::kWhite.WithAlpha(fade * fade)));
    }
}

}  // namespace twintilt
