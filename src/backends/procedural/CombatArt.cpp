/*
 * Paints projectiles, glows, warnings, pickups, icons and gauges centred on the canvas origin,
 * scaled to the half size passed in. Words found in the name choose the shape or colour, and the
 * first match wins, so the order of the tests is part of the behaviour. Later shapes cover earlier
 * ones, so backs are drawn before fronts. Rocket and Lance serve both as projectiles in flight
 * and, turned and resized, as weapon icons.
 */
#include "backends/procedural/CombatArt.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/NeonKit.h"
#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

// Round and regular shapes are measured by the shorter side, so they fit a long or tall area
// without being stretched.
float Smaller(Vector2 half) { return std::min(half.x, half.y); }

// Points along +x. The flame and fins come first because the body, drawn last, covers their inner
// edges: the fins start at 0.32 of the half height, just inside the body's 0.35.
void Rocket(Canvas& canvas, Vector2 half, float glow) {
    const float hw = half.x, hh = half.y;
    const float line = hh * 0.12f;
    canvas.Draw(Path::Polygon({{-hw * 0.95f, 0.0f}, {-hw * 0.55f, hh * 0.25f}, {-hw * 0.55f, -hh * 0.25f}}),
                {Palette::kYellow, Palette::kOrange, line, glow, 0.7f, 0.6f});
    canvas.Draw(Path::Polygon({{-hw * 0.5f, hh * 0.32f}, {-hw * 0.75f, hh * 0.8f}, {-hw * 0.2f, hh * 0.32f}}),
                Style::NeonFilled(Palette::kInk, Palette::kOrange, line, glow * 0.5f));
    canvas.Draw(
        Path::Polygon({{-hw * 0.5f, -hh * 0.32f}, {-hw * 0.75f, -hh * 0.8f}, {-hw * 0.2f, -hh * 0.32f}}),
        Style::NeonFilled(Palette::kInk, Palette::kOrange, line, glow * 0.5f));
    canvas.Draw(Path::Polygon({{-hw * 0.55f, hh * 0.35f},
                               {hw * 0.45f, hh * 0.35f},
                               {hw * 0.95f, 0.0f},
                               {hw * 0.45f, -hh * 0.35f},
                               {-hw * 0.55f, -hh * 0.35f}}),
                Style::NeonFilled(Palette::kWhite.WithAlpha(0.9f), Palette::kOrange, line, glow));
}

// Points along +x. The shaft runs from -0.95 to 0.75 of the half width and the head starts at
// 0.55, so the two overlap and no gap shows between them.
void Lance(Canvas& canvas, Vector2 half, float glow) {
    const float hw = half.x, hh = half.y;
    canvas.Draw(RoundRect{{-hw * 0.1f, 0.0f}, {hw * 0.85f, hh * 0.16f}, hh * 0.16f},
                {Palette::kWhite, Palette::kBlue, hh * 0.1f, glow, 0.8f, 0.7f});
    canvas.Draw(
        Path::Polygon(
            {{hw * 0.55f, 0.0f}, {hw * 0.75f, hh * 0.45f}, {hw * 0.98f, 0.0f}, {hw * 0.75f, -hh * 0.45f}}),
        {Palette::kWhite, Palette::kCyan, hh * 0.1f, glow, 0.7f, 0.7f});
}

void EnemyShot(Canvas& canvas, Vector2 half, float glow) {
    const float r = Smaller(half);
    canvas.Draw(NeonKit::Star({0, 0}, r * 0.95f, r * 0.55f, 8, 0.0f),
                {Palette::kOrange.WithAlpha(0.9f), Palette::kRed, r * 0.12f, glow, 0.8f, 0.3f});
    // The discs go from large to small, since a later one would otherwise hide the one before it.
    canvas.Draw(Circle{{0, 0}, r * 0.35f}, Style::Filled(Palette::kYellow));
    canvas.Draw(Circle{{0, 0}, r * 0.18f}, Style::Filled(Palette::kWhite));
}

void PlayerShot(Canvas& canvas, Vector2 half, float glow) {
    const float hw = half.x, hh = half.y;
    const Color edge = Color::Lerp(Palette::kCyan, Palette::kWhite, 0.5f);
    // A corner radius equal to the half height rounds the ends fully. Canvas limits the radius to
    // the shorter half side, so a very narrow shot still draws properly.
    canvas.Draw(RoundRect{{0, 0}, {hw * 0.92f, hh * 0.5f}, hh * 0.5f},
                {Palette::kWhite, edge, hh * 0.14f, glow, 0.75f, 0.8f});
}

}  // namespace

void CombatArt::Projectile(Canvas& canvas, std::string_view name, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    // Weapon words are tested before "enemy", so an enemy's rocket is drawn as a rocket and not as
    // the enemy shot. A name with none of these words gets the player's shot.
    if (ArtName::Has(name, "rocket") || ArtName::Has(name, "missile")) {
        Rocket(canvas, half, glow);
    } else if (ArtName::Has(name, "lance") || ArtName::Has(name, "laser") || ArtName::Has(name, "beam")) {
        Lance(canvas, half, glow);
    } else if (ArtName::Has(name, "enemy")) {
        EnemyShot(canvas, half, glow);
    } else {
        PlayerShot(canvas, half, glow);
    }
}

void CombatArt::Glow(Canvas& canvas, std::string_view name, Vector2 half) {
    // Nested soft discs make a smooth radial falloff that the tint colours.
    const Color color = ArtName::Has(name, "teleport") ? Color::Lerp(Palette::kViolet, Palette::kWhite, 0.3f)
                                                       : Palette::kWhite;
    const float r = Smaller(half);
    // Radii shrink from r to 0.2r while alpha rises from 0.12 to 0.22. The discs blend over one
    // another, so the rim has one faint layer while the centre has six, adding up to an alpha of
    // about 0.67.
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        canvas.Draw(Circle{{0, 0}, r * (1.0f - 0.8f * t)}, Style::Filled(color.WithAlpha(0.12f + 0.1f * t)));
    }
}

void CombatArt::AggressiveMark(Canvas& canvas, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    canvas.Draw(
        NeonKit::RegularPolygon({0, -r * 0.05f}, r * 0.9f, 3, math::kPi * 0.5f),
        Style::NeonFilled(Palette::Dim(Palette::kRed, 0.3f).WithAlpha(0.9f), Palette::kRed, r * 0.1f, glow));
    // Drawn after the triangle so that the sign lies on top of it.
    NeonKit::Label(canvas, "!", {0, -r * 0.12f}, r * 0.7f, Palette::kWhite);
}

void CombatArt::WarningPointer(Canvas& canvas, std::string_view name, Vector2 half) {
    // Health is tested first, so a name with both "health" and "weapon" is green. WarningMark
    // keeps the same order, and the two should change together so that a warning's pointer and
    // mark agree in colour.
    const Color color = ArtName::Has(name, "health")                                      ? Palette::kGreen
                        : (ArtName::Has(name, "weapon") || ArtName::Has(name, "powerup")) ? Palette::kYellow
                                                                                          : Palette::kWhite;
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float hw = half.x, hh = half.y;
    const float line = Smaller(half) * 0.12f;
    // Two chevrons point along +x. The rear one spans -0.55 to -0.1 of the half width at 0.6
    // alpha, the front one 0.15 to 0.6 at full alpha, so the pair brightens in the direction it
    // points.
    for (int i = 0; i < 2; ++i) {
        const float x = -hw * 0.55f + static_cast<float>(i) * hw * 0.7f;
        canvas.Draw(Path::Polyline({{x, hh * 0.75f}, {x + hw * 0.45f, 0.0f}, {x, -hh * 0.75f}}),
                    Style::Neon(color.WithAlpha(0.6f + 0.4f * static_cast<float>(i)), line, glow));
    }
}

void CombatArt::WarningMark(Canvas& canvas, std::string_view name, Vector2 half) {
    const bool health = ArtName::Has(name, "health");
    const bool weapon = ArtName::Has(name, "weapon") || ArtName::Has(name, "powerup");
    const Color color = health ? Palette::kGreen : weapon ? Palette::kYellow : Palette::kWhite;
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    const float reach = r * 0.8f, arm = r * 0.42f;
    // The signs mirror one corner bracket into four. Arms run from 0.38r to 0.8r, leaving the
    // middle of each side open, and using r for both axes keeps the frame square whatever the
    // area's shape.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            canvas.Draw(Path::Polyline({{sx * (reach - arm), sy * reach},
                                        {sx * reach, sy * reach},
                                        {sx * reach, sy * (reach - arm)}}),
                        Style::Neon(color, r * 0.13f, glow * 0.5f));
        }
    }
}

void CombatArt::Pickup(Canvas& canvas, std::string_view name, Vector2 half) {
    const Color color = Palette::ForName(name);
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    canvas.Draw(NeonKit::RegularPolygon({0, 0}, r * 0.95f, 6, math::kPi / 6.0f),
                Style::NeonFilled(Palette::Dim(color, 0.18f).WithAlpha(0.85f), color, r * 0.08f, glow));
    // The inner ring is a thin, half-transparent line with no glow, which keeps it fainter than
    // the hexagon's edge.
    canvas.Draw(Circle{{0, 0}, r * 0.7f}, Style::Neon(color.WithAlpha(0.5f), r * 0.03f, 0.0f));
}

// Each family of names draws its symbol and returns, so only a name that matches none of them
// reaches the bolt at the end. The colour looked up from the name is used by that bolt alone; the
// other symbols have fixed colours.
void CombatArt::Icon(Canvas& canvas, std::string_view name, Vector2 half) {
    const float glow = NeonKit::GlowRoom(canvas, half);
    const float r = Smaller(half);
    const float line = r * 0.1f;
    const Color color = Palette::ForName(name);
    if (ArtName::Has(name, "health") || ArtName::Has(name, "heal") || ArtName::Has(name, "heart")) {
        // The outline goes round in one direction: left lobe, bottom tip, right lobe. The subpath
        // has to be closed, because Canvas fills only closed ones and would otherwise draw a bare
        // line.
        Path heart;
        heart.subpaths.push_back({{}, true});
        heart.ArcTo({-r * 0.35f, r * 0.2f}, r * 0.38f, math::kPi * 0.05f, math::kPi * 1.2f, 12);
        heart.LineTo({0.0f, -r * 0.8f});
        heart.ArcTo({r * 0.35f, r * 0.2f}, r * 0.38f, -math::kPi * 0.2f, math::kPi * 0.95f, 12);
        heart.Close();
        canvas.Draw(heart,
                    Style::NeonFilled(Palette::Dim(Palette::kGreen, 0.3f), Palette::kGreen, line, glow));
        return;
    }
    if (ArtName::Has(name, "rocket") || ArtName::Has(name, "missile")) {
        // Save and Restore confine the turn to this icon; without them later drawing on the canvas
        // would be tilted too.
        canvas.Save();
        canvas.Rotate(math::kPi * 0.25f);
        Rocket(canvas, {r * 0.95f, r * 0.5f}, glow * 0.6f);
        canvas.Restore();
        return;
    }
    if (ArtName::Has(name, "lance") || ArtName::Has(name, "laser") || ArtName::Has(name, "beam")) {
        canvas.Save();
        canvas.Rotate(math::kPi * 0.25f);
        // The length may exceed r because the lance lies on the diagonal: its tip is about 1.03r
        // from the centre, which is only 0.73r along each axis.
        Lance(canvas, {r * 1.05f, r * 0.45f}, glow * 0.6f);
        canvas.Restore();
        return;
    }
    if (ArtName::Has(name, "rapid") || ArtName::Has(name, "fast") || ArtName::Has(name, "machine")) {
        for (int i = 0; i < 3; ++i) {
            // Rows sit at 0.45r, 0 and -0.45r, and the middle one is shifted 0.15r along +x, so
            // the bars look staggered.
            const float y = r * (0.45f - 0.45f * static_cast<float>(i));
            canvas.Draw(RoundRect{{-r * 0.1f + r * 0.15f * static_cast<float>(i % 2), y},
                                  {r * 0.55f, r * 0.11f},
                                  r * 0.11f},
                        {Palette::kWhite, Palette::kYellow, line * 0.8f, glow * 0.6f, 0.6f, 0.5f});
        }
        return;
    }
    // Any other weapon: a bolt in its colour.
    canvas.Draw(Path::Polygon({{r * 0.15f, r * 0.9f},
                               {-r * 0.45f, -r * 0.05f},
                               {-r * 0.02f, -r * 0.05f},
                               {-r * 0.2f, -r * 0.9f},
                               {r * 0.45f, r * 0.1f},
                               {r * 0.02f, r * 0.1f}}),
                Style::NeonFilled(Palette::Dim(color, 0.35f), color, line, glow));
}

void CombatArt::Gauge(Canvas& canvas, Vector2 half) {
    const float r = Smaller(half);
    // The corner radius equals the shorter half side, so the ends are half circles and a square
    // area gives a disc.
    canvas.Draw(RoundRect{{0, 0}, half * 0.8f, r * 0.8f},
                Style::NeonFilled(Palette::kWhite.WithAlpha(0.8f), Palette::kWhite, r * 0.15f, r * 0.2f));
}

}  // namespace twintilt
