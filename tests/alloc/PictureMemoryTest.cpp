#include <gtest/gtest.h>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/SpriteArt.h"
#include "platform/AllocationCounter.h"

namespace twintilt::testing {
namespace {

// The splash fills the screen edge to edge at the largest texture side: painting it a band of
// rows at a time holds the picture and one band's float canvas, not a float canvas of all of it
// (four times the picture's bytes) beside the picture and the paths' distances.
TEST(PictureMemory, TheSplashIsPaintedInLittleMoreThanItsOwnBytes) {
    ResetPeakHeldBytes();
    const long before = HeldBytes();
    const Art art = SpriteArt::Draw("ui", SpriteArtKind::Splash, "splash", {49.8f, 28.0f});
    const long pictureBytes = static_cast<long>(art.image.Width()) * art.image.Height() * 4;
    ASSERT_EQ(art.image.Width(), SpriteArt::kMaxSide);
    EXPECT_LT(PeakHeldBytes() - before, pictureBytes * 5 / 2);
}

// A grid of lines close enough to reach every tile: the path's distances, a float a pixel, are
// made once at their size, never grown by doubling (which holds three times as much at its last step).
TEST(PictureMemory, APathReachingEveryTileHoldsItsDistancesOnce) {
    constexpr int kSide = 1024;
    Canvas canvas(kSide, kSide, 1.0f);
    canvas.Background(Color{0, 0, 0, 1});
    Path grid;
    for (float at = -kSide * 0.5f; at < kSide * 0.5f; at += 8.0f) {
        grid.MoveTo({at, -kSide * 0.5f}).LineTo({at, kSide * 0.5f});
        grid.MoveTo({-kSide * 0.5f, at}).LineTo({kSide * 0.5f, at});
    }
    ResetPeakHeldBytes();
    const long before = HeldBytes();
    canvas.Draw(grid, Style::Neon(Color::White(), 1.0f, 0.0f));
    const long distanceBytes = static_cast<long>(kSide) * kSide * static_cast<long>(sizeof(float));
    EXPECT_LT(PeakHeldBytes() - before, distanceBytes * 11 / 10);
}

}  // namespace
}  // namespace twintilt::testing
