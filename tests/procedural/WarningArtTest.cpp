/*
 * Checks that the warning signal cannot be mistaken for a projectile, by colour or by shape. Each
 * sprite is drawn with SpriteArt and reduced to a weighted histogram of its tinted hues, from
 * which MainHues picks the bins that matter and BinDistance compares them around the colour wheel.
 * The test gathers the hues of the signal's front and back sprites, then holds the sprites of each
 * projectile in the scene against them. The shape check works on the front picture alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "backends/procedural/SpriteArt.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "enemies/EnemyManager.h"
#include "enemies/WarningSignal.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "support/ContentWorld.h"

namespace twintilt {
namespace {

constexpr int kHueBins = 36;  // 10 degrees each

Art Picture(const Sprite& sprite) {
    return SpriteArt::Draw(sprite.collection->name, sprite.FrameArt(), sprite.CurrentFrame(),
                           sprite.FrameSize());
}

// How much of each hue a sprite shows once tinted, weighted by opacity and saturation.
std::array<double, kHueBins> Hues(const Sprite& sprite) {
    std::array<double, kHueBins> bins{};
    const Art art = Picture(sprite);
    for (const Image::Pixel& p : art.image.Pixels()) {
        if (p.a == 0) continue;
        // Pixels are premultiplied: the colour itself is the channel over the alpha.
        const float alpha = p.a;
        const float r = p.r / alpha * sprite.color.r, g = p.g / alpha * sprite.color.g,
                    b = p.b / alpha * sprite.color.b;
        const float high = std::max({r, g, b}), low = std::min({r, g, b});
        if (high - low < 0.15f) continue;  // grey and white belong to no hue
        float hue = 0.0f;
        // Hue runs from 0 to 6, one unit per 60 degrees. Adding 6 before fmod keeps reds that lean
        // to blue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5 and lands in bin 33, while pure green
        // gives 2 and bin 12.
        if (high == r)
            hue = std::fmod((g - b) / (high - low) + 6.0f, 6.0f);
        else if (high == g)
            hue = (b - r) / (high - low) + 2.0f;
        else
            hue = (r - g) / (high - low) + 4.0f;
        const int bin = std::clamp(static_cast<int>(hue / 6.0f * kHueBins), 0, kHueBins - 1);
        bins[static_cast<std::size_t>(bin)] += (high - low) * sprite.color.a * p.a / 255.0;
    }
    return bins;
}

// Bins holding a real share of a picture's colour.
std::vector<int> MainHues(const std::array<double, kHueBins>& bins) {
    double total = 0.0;
    for (const double w : bins) total += w;
    std::vector<int> main;
    for (int i = 0; i < kHueBins; ++i) {
        // Without the test on total, a picture with no colour would have all 36 bins pass, since 0
        // >= 0.
        if (total > 0.0 && bins[static_cast<std::size_t>(i)] >= 0.05 * total) main.push_back(i);
    }
    return main;
}

int BinDistance(int a, int b) {
    const int d = std::abs(a - b) % kHueBins;
    // The wheel closes on itself: bins 35 and 1 are 34 apart one way but 2 the other, and 2 is the
    // answer.
    return std::min(d, kHueBins - d);
}

// Of 24 sectors around the centre, those where the picture's strokes (not their soft glow) hold
// almost nothing: a ring has none.
int EmptySectors(const Image& image) {
    std::array<double, 24> sectors{};
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const double a = std::atan2(y + 0.5f - cy, x + 0.5f - cx) + 3.14159265;
            // atan2 can return pi, which makes the quotient reach 24; the cap puts it in the last
            // sector.
            const auto sector = std::min<std::size_t>(static_cast<std::size_t>(a / 6.2831853 * 24.0), 23);
            sectors[sector] += image.At(x, y).a >= 160 ? 1.0 : 0.0;
        }
    }
    double mean = 0.0;
    for (const double s : sectors) mean += s / 24.0;
    // A blank image has a mean of 0 and no count is below 0, so it reports no empty sectors rather
    // than 24.
    return static_cast<int>(
        std::count_if(sectors.begin(), sectors.end(), [mean](double s) { return s < 0.25 * mean; }));
}

TEST(WarningArt, TheWarningSignalLooksLikeNoProjectile) {
    testing::ContentWorld content;
    const PoolOfSprites& signals = *content.refs.enemyManager->warningSignalPool;
    ASSERT_FALSE(signals.pooledSprites.empty());
    const auto* signal = dynamic_cast<const WarningSignal*>(signals.pooledSprites.front());
    ASSERT_NE(signal, nullptr);
    const Sprite& front = *signal->gameObject().GetComponent<Sprite>();
    ASSERT_NE(signal->back, nullptr);

    std::vector<int> warningHues = MainHues(Hues(front));
    const std::vector<int> backHues = MainHues(Hues(*signal->back));
    warningHues.insert(warningHues.end(), backHues.begin(), backHues.end());
    // With no warning hues the loops below would compare nothing and pass.
    ASSERT_FALSE(warningHues.empty());

    int projectiles = 0;
    for (const auto& object : content.world.scene.Objects()) {
        if (object->GetComponent<Projectile>() == nullptr) continue;
        ++projectiles;
        std::vector<Sprite*> sprites;
        object->GetComponentsInChildren(sprites, true);
        for (const Sprite* sprite : sprites) {
            // Picture reads the collection's name, so a sprite without a collection has to be
            // skipped first.
            if (sprite->collection == nullptr || sprite->CurrentFrame().empty()) continue;
            for (const int shot : MainHues(Hues(*sprite))) {
                for (const int warning : warningHues) {
                    EXPECT_GE(BinDistance(shot, warning), 3)
                        << object->name << "'s " << sprite->CurrentFrame() << " shows the warning's hue near "
                        << warning * 10 << " degrees";
                }
            }
        }
    }
    EXPECT_GT(projectiles, 0);

    // Its front mark is no ring: whole sectors round it stay empty.
    EXPECT_GE(EmptySectors(Picture(front).image), 4);
}

}  // namespace
}  // namespace twintilt
