// Draws the desktop icon with the game's own art: the target between its two shooters in the
// arena ring, on a dark rounded tile. usage: make_icon OUTPUT.png [SIZE]
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/Palette.h"
#include "backends/procedural/PlayerFigure.h"
#include "backends/procedural/PngWriter.h"
#include "backends/procedural/TargetFigure.h"

namespace {

constexpr int kDefaultPixels = 256;
// Below this the figures blur into the ring; above it the image is only bigger, not better.
constexpr int kMinPixels = 16;
constexpr int kMaxPixels = 1024;
constexpr float kTileSpan = 2.4f;  // the tile spans -1.2..1.2

twintilt::Image DrawIcon(int pixels) {
    using namespace twintilt;
    Canvas canvas(pixels, pixels, static_cast<float>(pixels) / kTileSpan);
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

bool ParseSize(const char* text, int& pixels) {
    const char* end = text + std::strlen(text);
    const auto [last, status] = std::from_chars(text, end, pixels);
    return status == std::errc() && last == end && pixels >= kMinPixels && pixels <= kMaxPixels;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIZE]\n");
        return 2;
    }
    int pixels = kDefaultPixels;
    if (argc == 3 && !ParseSize(argv[2], pixels)) {
        std::fprintf(stderr, "make_icon: size '%s' is not a whole number of pixels from %d to %d\n", argv[2],
                     kMinPixels, kMaxPixels);
        return 2;
    }
    std::string error;
    if (!twintilt::PngWriter::Write(DrawIcon(pixels), argv[1], error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
