#include "backends/procedural/CharacterArt.h"

#include <algorithm>
#include <cmath>
#include <string>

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

bool HasAny(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [name](std::string_view w) { return ArtName::Has(name, w); });
}

// "idle3", "hit2", "heal1": the target's clips carry a health level.
bool IsHealthClip(std::string_view clip) {
    const std::string c = ArtName::Lower(clip);
    const bool prefixed = c.rfind("idle", 0) == 0 || c.rfind("hit", 0) == 0 || c.rfind("heal", 0) == 0;
    return prefixed && ArtName::TrailingNumber(c, -1) >= 0;
}

// The second player of a pair shows in magenta: named so, or numbered odd (counting from 0).
bool IsSecond(std::string_view name) {
    return HasAny(name, {"two", "right"}) || ArtName::TrailingNumber(name, 0) % 2 == 1;
}

void Generic(Canvas& canvas, std::string_view name, float phase, Vector2 half) {
    const Color color = Palette::FromHash(name);
    const float r = std::min(half.x, half.y) * 0.85f;
    canvas.Save();
    canvas.Translate({0.0f, 0.05f * r * std::sin(2.0f * math::kPi * phase)});
    canvas.Draw(
        NeonKit::RegularPolygon({0, 0}, r, 3 + static_cast<int>(ArtName::Hash(name) % 5u), math::kPi * 0.5f),
        Style::NeonFilled(Palette::Dim(color, 0.2f).WithAlpha(0.9f), color, r * 0.07f, r * 0.2f));
    NeonKit::Label(canvas, ArtName::Label(name), {0, 0}, r * 0.25f, Palette::kWhite, r * 1.6f);
    canvas.Restore();
}

}  // namespace

CharacterArt::Kind CharacterArt::Classify(std::string_view skeleton, std::string_view label,
                                          std::string_view clip) {
    const std::string names = std::string(skeleton) + " " + std::string(label);
    if (HasAny(names, {"button", "btn"})) return Kind::Button;
    if (HasAny(names, {"sign", "tutorial"})) return Kind::Sign;
    if (HasAny(names, {"menu"}) || ArtName::Lower(clip) == "drink") return Kind::MenuPlayer;
    if (HasAny(names, {"target", "core"}) || IsHealthClip(clip)) return Kind::Target;
    if (HasAny(names, {"enemy", "grunt", "brute", "teleport", "camo", "chameleon", "spin"}))
        return Kind::Enemy;
    if (HasAny(names, {"shooter", "player", "actor"})) return Kind::Shooter;
    if (!SignFigure::CaptionFor(clip).empty() && ArtName::Lower(clip) != "block") return Kind::Sign;
    return Kind::Generic;
}

Vector2 CharacterArt::Size(Kind kind, std::string_view skeleton) {
    switch (kind) {
        case Kind::Button:
            return ButtonFigure::IsRound(ButtonFigure::LabelFor(skeleton)) ? Vector2{1.4f, 1.4f}
                                                                           : Vector2{4.0f, 1.4f};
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
        case Kind::Generic:
            break;
    }
    return {2.0f, 2.0f};
}

Art CharacterArt::Draw(const CharacterPose& pose) {
    const Kind kind = Classify(pose.skeleton, pose.label, pose.clip);
    const Vector2 size = pose.size.x > 0.0f && pose.size.y > 0.0f ? pose.size : Size(kind, pose.skeleton);
    const float pad = kind == Kind::Button || kind == Kind::Sign ? 0.2f : 0.4f;
    const Vector2 total{size.x + 2.0f * pad, size.y + 2.0f * pad};
    Canvas canvas(static_cast<int>(std::lround(total.x * kPixelsPerUnit)),
                  static_cast<int>(std::lround(total.y * kPixelsPerUnit)), kPixelsPerUnit);
    const Vector2 half = size * 0.5f;
    const float phase = pose.Phase();
    const std::string names = std::string(pose.skeleton) + " " + std::string(pose.label);
    switch (kind) {
        case Kind::Button:
            ButtonFigure::Draw(canvas, ButtonFigure::LabelFor(pose.skeleton), pose.clip, phase, half);
            break;
        case Kind::Sign:
            SignFigure::Draw(canvas, pose.clip, phase,
                             ArtName::Label(pose.label.empty() ? pose.skeleton : pose.label, {"sign"}), half);
            break;
        case Kind::MenuPlayer:
            PlayerFigure::MenuPlayer(canvas, IsSecond(names) ? Palette::kMagenta : Palette::kCyan, pose.clip,
                                     phase, half);
            break;
        case Kind::Target:
            TargetFigure::Draw(canvas, pose.clip, phase, half);
            break;
        case Kind::Enemy:
            EnemyFigure::Draw(canvas, EnemyFigure::KindOf(names), pose.clip, phase, half);
            break;
        case Kind::Shooter:
            PlayerFigure::Shooter(canvas, IsSecond(names) ? Palette::kMagenta : Palette::kCyan, pose.clip,
                                  phase, half);
            break;
        case Kind::Generic:
            Generic(canvas, pose.skeleton.empty() ? pose.label : pose.skeleton, phase, half);
            break;
    }
    return {canvas.ToImage(), total};
}

}  // namespace twintilt
