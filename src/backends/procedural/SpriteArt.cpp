/*
 * Paints a sprite frame into an image, given its kind, name and size in world units. LayoutOf
 * settles the padding and pixel density, PixelsOf turns them into a pixel size, and Draw paints
 * through PaintArt, which hands each kind to the matching art routine. PictureSize and Shapes go
 * through the same layout, so a size or sketch asked for separately agrees with the drawn picture.
 * Tall pictures are painted in horizontal bands to limit memory.
 */
#include "backends/procedural/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "backends/procedural/ArtName.h"
#include "backends/procedural/Canvas.h"
#include "backends/procedural/CombatArt.h"
#include "backends/procedural/GoreArt.h"
#include "backends/procedural/Palette.h"
#include "backends/procedural/UiArt.h"

namespace twintilt {

namespace {

// The pixels a band of a large picture holds, at 16 bytes each on the canvas: 8 MB.
constexpr int kBandPixels = 1 << 19;
// Bands hold whole rows of the canvas's tiles, 16 pixels a side.
constexpr int kBandAlignment = 16;

// Pictures drawn edge to edge, with no room around them for glow.
bool FillsItsFrame(SpriteArt::Kind kind) {
    using Kind = SpriteArt::Kind;
    return kind == Kind::Solid || kind == Kind::Splash || kind == Kind::Backdrop || kind == Kind::Empty ||
           kind == Kind::ArenaFloor || kind == Kind::Gauge || kind == Kind::EdgeFade;
}

// Paints the picture of `kind` on `canvas` (the whole picture or a band of its rows).
void PaintArt(Canvas& canvas, SpriteArt::Kind kind, std::string_view collection, std::string_view frame,
              const std::string& name, Vector2 half) {
    using Kind = SpriteArt::Kind;
    switch (kind) {
        case Kind::Digit:
            // Only the first character counts, except that "dot" stands for the decimal point.
            UiArt::Digit(canvas, name == "dot" ? '.' : name[0], half);
            break;
        case Kind::Switch:
            // Any name ending in "on" shows the switch as on. The length test comes first because
            // size() - 2 would wrap around for shorter names.
            UiArt::Switch(canvas, name.size() >= 2 && name.compare(name.size() - 2, 2, "on") == 0, half);
            break;
        case Kind::Button:
            UiArt::Button(canvas, frame, half);
            break;
        case Kind::Title:
            UiArt::Title(canvas, name, half);
            break;
        case Kind::Label:
            UiArt::Caption(canvas, name, half);
            break;
        case Kind::Splash:
            UiArt::Splash(canvas, half);
            break;
        case Kind::Logo:
            UiArt::Logo(canvas, half);
            break;
        case Kind::GameLogo:
            UiArt::GameLogo(canvas, half);
            break;
        case Kind::TiltIcon:
            UiArt::TiltIcon(canvas, half);
            break;
        case Kind::Backdrop:
            UiArt::Backdrop(canvas, name, half);
            break;
        case Kind::WarningPointer:
            CombatArt::WarningPointer(canvas, name, half);
            break;
        case Kind::WarningMark:
            CombatArt::WarningMark(canvas, name, half);
            break;
        case Kind::AggressiveMark:
            CombatArt::AggressiveMark(canvas, half);
            break;
        case Kind::EdgeFade:
            UiArt::EdgeFade(canvas, half);
            break;
        case Kind::PauseIcon:
            UiArt::PauseIcon(canvas, half);
            break;
        case Kind::Sign:
            // Takes the frame as given, not the lowered name, since sign clips such as "gyroUp"
            // are told apart by mixed-case names.
            UiArt::Sign(canvas, frame, half);
            break;
        case Kind::Glow:
            CombatArt::Glow(canvas, name, half);
            break;
        case Kind::Icon:
            CombatArt::Icon(canvas, name, half);
            break;
        case Kind::Projectile:
            CombatArt::Projectile(canvas, name, half);
            break;
        case Kind::Pickup:
            CombatArt::Pickup(canvas, name, half);
            break;
        case Kind::Gauge:
            CombatArt::Gauge(canvas, half);
            break;
        case Kind::Blood:
            GoreArt::BloodSplat(canvas, name, half);
            break;
        case Kind::Gib:
            GoreArt::Gib(canvas, name, collection, half);
            break;
        case Kind::Can:
            GoreArt::Can(canvas, false, half);
            break;
        case Kind::CrushedCan:
            GoreArt::Can(canvas, true, half);
            break;
        case Kind::ArenaFloor:
            // The floor exists as a sketch first; replaying it here gives the picture of the same
            // shapes that Shapes hands out.
            GoreArt::ArenaFloor(half).PaintOn(canvas);
            break;
        case Kind::ArenaRing:
            GoreArt::ArenaRing(canvas, half);
            break;
        case Kind::MenuFloor:
            GoreArt::MenuFloor(canvas, half);
            break;
        case Kind::Floater:
            GoreArt::Floater(canvas, name, half);
            break;
        case Kind::Fallback:
            GoreArt::Fallback(canvas, name, half);
            break;
        // Draw returns for both of these before it makes a canvas, so there is nothing to paint.
        case Kind::Empty:
        case Kind::Solid:
            break;
    }
}

}  // namespace

// The padding is 0.3 of the shorter side, kept between 0.06 and 0.6: a 2 by 1 frame gets 0.3 all
// round and a total of 2.6 by 1.6. The half size returned is the frame's own, without padding, so
// art keeps its size and glow spills into the margin. Sizes are raised to 0.01 first, which keeps
// the division for the density away from zero; that density drops below kPixelsPerUnit when the
// longer side would exceed kMaxSide.
SpriteArt::Layout SpriteArt::LayoutOf(Kind kind, Vector2 size) {
    const Vector2 frameSize{std::max(size.x, 0.01f), std::max(size.y, 0.01f)};
    const float pad =
        FillsItsFrame(kind) ? 0.0f : std::clamp(0.3f * std::min(frameSize.x, frameSize.y), 0.06f, 0.6f);
    const Vector2 total{frameSize.x + 2.0f * pad, frameSize.y + 2.0f * pad};
    return {frameSize * 0.5f, total,
            std::min(kPixelsPerUnit, static_cast<float>(kMaxSide) / std::max(total.x, total.y))};
}

// Rounds to the nearest pixel but gives at least one each way, so a very thin picture still has an
// image, and Draw can divide by the width.
SpriteArt::Pixels SpriteArt::PixelsOf(Kind kind, const Layout& layout) {
    if (kind == Kind::Empty) return {1, 1};
    return {std::max(1, static_cast<int>(std::lround(layout.total.x * layout.density))),
            std::max(1, static_cast<int>(std::lround(layout.total.y * layout.density)))};
}

// Gives the pixel size Draw would produce, without painting anything.
SpriteArt::Pixels SpriteArt::PictureSize(Kind kind, Vector2 size) {
    return PixelsOf(kind, LayoutOf(kind, size));
}

// Only the arena floor is available as shapes; for other kinds the caller gets nothing and has to
// use the picture from Draw.
std::optional<SketchArt> SpriteArt::Shapes(Kind kind, Vector2 size) {
    if (kind != Kind::ArenaFloor) return std::nullopt;
    const Layout layout = LayoutOf(kind, size);
    return SketchArt{GoreArt::ArenaFloor(layout.half), layout.total, layout.density};
}

Art SpriteArt::Draw(std::string_view collection, Kind kind, std::string_view frame, Vector2 size) {
    const Layout layout = LayoutOf(kind, size);
    const Vector2 total = layout.total;
    // The image is a single pixel, but the world size returned is still the full one.
    if (kind == Kind::Empty) return {Image(1, 1), total};

    const Pixels pixels = PixelsOf(kind, layout);
    const std::string name = ArtName::Lower(frame);
    if (kind == Kind::Solid) {
        // One colour edge to edge, as painting it over nothing leaves it, without a canvas (some
        // of these fill the screen).
        const Color c = ArtName::Has(name, "black") ? Color::Black() : Palette::kWhite;
        // Colour channels are multiplied by alpha, so the stored pixel is premultiplied.
        return {Image(pixels.width, pixels.height, Image::Pixel::Of(c.r * c.a, c.g * c.a, c.b * c.a, c.a)),
                total};
    }
    // A large picture is painted a band of rows at a time: the float canvas of a screen-sized
    // picture would take several times its bytes at once.
    Image image(pixels.width, pixels.height);
    // Rounds down to whole tile rows: a width of 1920 allows 273 rows, which becomes 272. For very
    // wide pictures the division reaches 0, and the lower limit of one tile row keeps the loop
    // moving forward.
    const int bandRows =
        std::max(kBandAlignment, kBandPixels / pixels.width / kBandAlignment * kBandAlignment);
    for (int firstRow = 0; firstRow < pixels.height; firstRow += bandRows) {
        // Each band's canvas is told the whole picture's size and density and the complete drawing
        // is replayed on it, so shapes that cross a band edge line up. Art routines must therefore
        // paint the same thing on every call.
        Canvas canvas(pixels.width, pixels.height, layout.density, firstRow, firstRow + bandRows);
        PaintArt(canvas, kind, collection, frame, name, layout.half);
        canvas.CopyRowsTo(image);
    }
    return {std::move(image), total};
}

}  // namespace twintilt
