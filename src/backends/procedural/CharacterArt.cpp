/*
 * Looks up a pose's art in a constant table and paints it on a canvas made for it, returning the
 * picture with its size in world units. The table row gives the kind, which picks both the default
 * size and the figure class that draws, plus the colour or enemy variant that class is handed. An
 * art without a row gets a placeholder, so a wrong name shows up on screen. The size is settled
 * before any painting, since the canvas is made from it.
 */
#include "backends/procedural/CharacterArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/ButtonFigure.h"
#include "backends/procedural/EnemyFigure.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "backends/procedural/PlayerFigure.h"
#include "backends/procedural/SignFigure.h"
#include "backends/procedural/TargetFigure.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

using Kind = CharacterArt::Kind;

// One row of the art table. The fields with defaults matter only to the kinds noted beside them;
// other kinds ignore them.
struct Figure {
    std::string_view art;
    Kind kind;
    Color color = Palette::kCyan;                        // players
    EnemyFigure::Kind enemy = EnemyFigure::Kind::Grunt;  // enemies
};

constexpr std::array kFigures{
    Figure{"button", Kind::Button},
    Figure{"sign", Kind::Sign},
    Figure{"menuPlayerCyan", Kind::MenuPlayer, Palette::kCyan},
    Figure{"menuPlayerMagenta", Kind::MenuPlayer, Palette::kMagenta},
    Figure{"target", Kind::Target},
    Figure{"shooterCyan", Kind::Shooter, Palette::kCyan},
    Figure{"shooterMagenta", Kind::Shooter, Palette::kMagenta},
    Figure{"grunt", Kind::Enemy, Palette::kCyan, EnemyFigure::Kind::Grunt},
    Figure{"brute", Kind::Enemy, Palette::kCyan, EnemyFigure::Kind::Brute},
    Figure{"teleporter", Kind::Enemy, Palette::kCyan, EnemyFigure::Kind::Teleport},
    Figure{"chameleon", Kind::Enemy, Palette::kCyan, EnemyFigure::Kind::Camouflage},
    Figure{"spinner", Kind::Enemy, Palette::kCyan, EnemyFigure::Kind::Spin},
};

// Built from kFigures at compile time, so a new row there is listed by Names() too, and the span
// handed out stays valid for the whole run.
constexpr auto kNames = [] {
    std::array<std::string_view, kFigures.size()> names{};
    for (std::size_t i = 0; i < kFigures.size(); ++i) names[i] = kFigures[i].art;
    return names;
}();

// Matches the whole name exactly and gives null for an unknown art, which callers must handle. The
// pointer refers to the constant table, so nobody has to free it.
const Figure* Find(std::string_view art) {
    const auto found = std::find_if(kFigures.begin(), kFigures.end(),
                                    [art](const Figure& figure) { return figure.art == art; });
    return found == kFigures.end() ? nullptr : &*found;
}

// Content names an art the game does not have: a placeholder that says which.
void Placeholder(Canvas& canvas, std::string_view art, float phase, Vector2 half) {
    const Color color = Palette::FromHash(art);
    const float r = std::min(half.x, half.y) * 0.85f;
    canvas.Save();
    canvas.Translate({0.0f, 0.05f * r * std::sin(2.0f * math::kPi * phase)});
    // The hash picks 3 to 7 sides: a hash of 12 leaves 2, which makes a pentagon. The same art
    // therefore keeps its shape from frame to frame.
    canvas.Draw(
        NeonKit::RegularPolygon({0, 0}, r, 3 + static_cast<int>(ArtName::Hash(art) % 5u), math::kPi * 0.5f),
        Style::NeonFilled(Palette::Dim(color, 0.2f).WithAlpha(0.9f), color, r * 0.07f, r * 0.2f));
    NeonKit::Label(canvas, ArtName::Label(art), {0, 0}, r * 0.25f, Palette::kWhite, r * 1.6f);
    canvas.Restore();
}

Vector2 SizeOf(const Figure* figure) {
    if (!figure) return {2.0f, 2.0f};
    // A new kind needs a case here and in Draw's switch: without them it gets 2 by 2 units and an
    // empty picture.
    switch (figure->kind) {
        case Kind::Button:
            return {4.0f, 1.4f};
        case Kind::Sign:
            return {9.0f, 3.4f};
        case Kind::MenuPlayer:
            return {2.0f, 2.8f};
        case Kind::Target:
            return {2.4f, 2.4f};
        case Kind::Enemy:
            return {2.4f, 2.8f};
        case Kind::Shooter:
            return {2.0f, 2.8f};
    }
    return {2.0f, 2.0f};
}

}  // namespace

std::span<const std::string_view> CharacterArt::Names() { return kNames; }

std::optional<Kind> CharacterArt::KindOf(std::string_view art) {
    const Figure* figure = Find(art);
    if (!figure) return std::nullopt;
    return figure->kind;
}

Vector2 CharacterArt::Size(std::string_view art) { return SizeOf(Find(art)); }

Art CharacterArt::Draw(const CharacterPose& pose) {
    const Figure* figure = Find(pose.art);
    // Both sides must be positive for the pose's size to count; {3, 0} falls back to the figure's
    // own size as a whole, not side by side.
    const Vector2 size = pose.size.x > 0.0f && pose.size.y > 0.0f ? pose.size : SizeOf(figure);
    const bool flat = figure && (figure->kind == Kind::Button || figure->kind == Kind::Sign);
    const float pad = flat ? 0.2f : 0.4f;
    // Padding goes on both sides of each axis. A default button is 4.0 by 1.4 units, so its
    // picture covers 4.4 by 1.8 units, or 211 by 86 pixels after rounding.
    const Vector2 total{size.x + 2.0f * pad, size.y + 2.0f * pad};
    Canvas canvas(static_cast<int>(std::lround(total.x * kPixelsPerUnit)),
                  static_cast<int>(std::lround(total.y * kPixelsPerUnit)), kPixelsPerUnit);
    // Figures are told the size without the padding, which leaves the border free for glow.
    const Vector2 half = size * 0.5f;
    const float phase = pose.Phase();
    if (!figure) {
        Placeholder(canvas, pose.art, phase, half);
        return {canvas.ToImage(), total};
    }
    switch (figure->kind) {
        case Kind::Button:
            ButtonFigure::Draw(canvas, pose.clip, phase, half);
            break;
        case Kind::Sign:
            SignFigure::Draw(canvas, pose.clip, phase, half);
            break;
        case Kind::MenuPlayer:
            PlayerFigure::MenuPlayer(canvas, figure->color, pose.clip, phase, half);
            break;
        case Kind::Target:
            TargetFigure::Draw(canvas, pose.clip, phase, half);
            break;
        case Kind::Enemy:
            EnemyFigure::Draw(canvas, figure->enemy, pose.clip, phase, half);
            break;
        case Kind::Shooter:
            PlayerFigure::Shooter(canvas, figure->color, pose.clip, phase, half);
            break;
    }
    return {canvas.ToImage(), total};
}

}  // namespace twintilt
