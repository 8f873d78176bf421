// Draws the desktop icon with the game's own art: the target between its two shooters in the
// arena ring, on a dark rounded tile. usage: make_icon OUTPUT.png
#include <cstdio>
#include <string>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/Palette.h"
#include "backends/procedural/PlayerFigure.h"
#include "backends/procedural/PngWriter.h"
#include "backends/procedural/TargetFigure.h"

namespace {

constexpr int kPixels = 256;
constexpr float kPixelsPerUnit = kPixels / 2.4f;  // the tile spans -1.2..1.2

twintilt::Image DrawIcon() {
    using namespace twintilt;
    Canvas canvas(kPixels, kPixels, kPixelsPerUnit);
    canvas.Draw(RoundRect{{0.0f, 0.0f}, {1.12f, 1.12f}, 0.28f},
                Style::NeonFilled(Palette::kInk, Palette::kViolet, 0.04f, 0.06f));
    canvas.Draw(Circle{{0.0f, 0.0f}, 0.96f}, Style::Neon(Palette::Dim(Palette::kViolet, 0.8f), 0.03f, 0.08f));
    TargetFigure::Draw(canvas, "idle", 0.0f, {0.34f, 0.34f});
    for (int side = -1; side <= 1; side += 2) {
        canvas.Save();
        canvas.Translate({0.64f * static_cast<float>(side), -0.04f});
        // Each shooter faces out of the arena.
        canvas.Scale(static_cast<float>(side), 1.0f);
        PlayerFigure::Shooter(canvas, side < 0 ? Palette::kCyan : Palette::kMagenta, "idle", 0.0f,
                              {0.27f, 0.38f});
        canvas.Restore();
    }
    return canvas.ToImage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png\n");
        return 2;
    }
    std::string error;
    if (!twintilt::PngWriter::Write(DrawIcon(), argv[1], error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
