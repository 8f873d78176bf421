#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "backends/gles2/ArtCache.h"
#include "backends/procedural/SpriteArt.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/DrawList.h"
#include "support/XServer.h"

namespace twintilt {
namespace {

// Runs `check` in a child process with a GL context current (so SDL and GL stay out of the test
// program); the child's failures are printed there, and fail the test here.
void WithGl(const std::string& display, const std::function<void()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        SdlWindow window;
        std::string error;
        if (!window.Open(WindowSettings{320, 180, false, "art cache"}, error)) _exit(3);
        check();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no window; 1: a check failed (printed above)";
}

class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::XServer& x = testing::XServer::Shared();
        if (x.display.empty()) GTEST_SKIP() << x.whyNot;
        display = x.display;
    }
    std::string display;
};

// Ten characters each wanting a pose of its own. However long a pose takes to draw (small or
// large figures), each frame draws the same new ones: the first few asked for.
TEST_F(ArtCacheTest, EachFrameDrawsTheSameCountOfNewPosesWhateverTheyCost) {
    WithGl(display, [] {
        constexpr int kOwners = 10;
        constexpr int kPerFrame = ArtCache::kNewPosesPerFrame;
        static_assert(kOwners > 2 * kPerFrame, "the owners outlast two frames");
        for (const Vector2 size : {Vector2{1.0f, 1.3f}, Vector2{9.0f, 12.0f}}) {
            ArtCache cache;
            std::vector<const ArtCache::Entry*> shown(kOwners, nullptr);
            auto ask = [&](long frame, float step) {
                cache.BeginFrame(frame);
                int drawn = 0;
                for (int i = 0; i < kOwners; ++i) {
                    const CharacterPose pose{"grunt", "walk", (static_cast<float>(i) + step) / 24.0f, 2.0f,
                                             size};
                    const ArtCache::Entry* entry = cache.Pose(i, pose);
                    drawn += entry != nullptr;
                    shown[static_cast<std::size_t>(i)] = entry;
                }
                return drawn;
            };
            // The same poses again: those drawn are kept, and a few more are drawn each frame.
            for (long frame = 1; frame <= 3; ++frame) {
                const int expected = std::min(kOwners, static_cast<int>(frame) * kPerFrame);
                EXPECT_EQ(ask(frame, 0.0f), expected) << "frame " << frame << ", size " << size.x;
                EXPECT_EQ(cache.PoseCount(), static_cast<std::size_t>(expected)) << "frame " << frame;
            }
            // Every character moves on: those whose new pose waits show their last one.
            const std::vector<const ArtCache::Entry*> before = shown;
            EXPECT_EQ(ask(4, 20.0f), kOwners);
            EXPECT_EQ(cache.PoseCount(), static_cast<std::size_t>(kOwners + kPerFrame));
            for (int i = 0; i < kOwners; ++i) {
                const auto at = static_cast<std::size_t>(i);
                if (i < kPerFrame) {
                    EXPECT_NE(shown[at], before[at]) << "owner " << i << " got its new pose";
                } else {
                    EXPECT_EQ(shown[at], before[at]) << "owner " << i << " kept its last pose";
                }
            }
        }
    });
}

// Pictures of several sizes; `scale` times larger ones spread over frames.
DrawSheet Pictures(float scale) {
    DrawSheet collection;
    collection.name = "fx";
    const DrawSheet::Frame frames[] = {{"blood_1", {4, 4}, SpriteArtKind::Blood},
                                       {"blood_2", {3, 4}, SpriteArtKind::Blood},
                                       {"glow_a", {4, 2}, SpriteArtKind::Glow},
                                       {"can", {1, 1.5f}, SpriteArtKind::Can},
                                       {"shot_player", {0.6f, 0.3f}, SpriteArtKind::Projectile},
                                       {"blood_3", {4, 4}, SpriteArtKind::Blood},
                                       {"icon_heart", {2, 2}, SpriteArtKind::Icon}};
    for (const DrawSheet::Frame& frame : frames)
        collection.frames.push_back({frame.name, frame.size * scale, frame.art});
    return collection;
}

long TexelsOf(const DrawSheet::Frame& frame) {
    const SpriteArt::Pixels pixels = SpriteArt::PictureSize(frame.art, frame.size);
    return static_cast<long>(pixels.width) * pixels.height;
}

// Expected frames are drawn in order while the frame's texels last (those of frames asked for
// count too); the last one started is always finished.
TEST_F(ArtCacheTest, ExpectedFramesAreDrawnInOrderWhileTheFramesTexelsLast) {
    WithGl(display, [] {
        const DrawSheet collection = Pictures(2.5f);
        ArtCache cache;
        cache.Expect(collection);
        EXPECT_EQ(cache.SpriteCount(), 0u) << "expecting draws nothing yet";
        // Frame 1 asks for the last picture itself first.
        const DrawSheet::Frame& asked = collection.frames.back();
        cache.BeginFrame(1);
        (void)cache.Sprite(collection.name, asked.art, asked.name, asked.size);
        cache.DrawExpected();
        std::size_t next = 0;
        long spent = TexelsOf(asked);
        std::size_t drawn = 1;
        long frames = 0;
        for (long frame = 1; next < collection.frames.size(); ++frame) {
            if (frame > 1) {
                cache.BeginFrame(frame);
                cache.DrawExpected();
                spent = 0;
            }
            while (next < collection.frames.size() && spent < ArtCache::kTexelsPerFrame) {
                const DrawSheet::Frame& f = collection.frames[next++];
                if (&f != &asked) {
                    spent += TexelsOf(f);
                    ++drawn;
                }
            }
            EXPECT_EQ(cache.SpriteCount(), drawn) << "frame " << frame;
            EXPECT_EQ(cache.ExpectedLeft(), collection.frames.size() - next) << "frame " << frame;
            ASSERT_LT(frame, 50) << "warming never ends";
            frames = frame;
        }
        EXPECT_GT(frames, 1) << "the pictures spread over frames";
    });
}

// Where a picture lies in the atlas changes how the driver rounds its filtering, so expected
// pictures lie where drawing them all at once in order would put them, whichever is asked first.
TEST_F(ArtCacheTest, ExpectedPicturesLieWhereTheyWouldIfDrawnInOrder) {
    WithGl(display, [] {
        const DrawSheet collection = Pictures(1.0f);
        ArtCache inOrder, asked;
        inOrder.Expect(collection);
        asked.Expect(collection);
        for (long frame = 1; inOrder.ExpectedLeft() > 0; ++frame) {
            inOrder.BeginFrame(frame);
            inOrder.DrawExpected();
        }
        asked.BeginFrame(1);
        for (auto f = collection.frames.rbegin(); f != collection.frames.rend(); ++f) {
            const ArtCache::Entry& a = inOrder.Sprite(collection.name, f->art, f->name, f->size);
            const ArtCache::Entry& b = asked.Sprite(collection.name, f->art, f->name, f->size);
            EXPECT_EQ(a.area.u0, b.area.u0) << f->name;
            EXPECT_EQ(a.area.v0, b.area.v0) << f->name;
            EXPECT_EQ(a.area.u1, b.area.u1) << f->name;
            EXPECT_EQ(a.area.v1, b.area.v1) << f->name;
            EXPECT_EQ(a.size, b.size) << f->name;
        }
        // A picture not expected gets room of its own.
        const ArtCache::Entry& late =
            asked.Sprite(collection.name, SpriteArtKind::Blood, "blood_4", {1.0f, 1.0f});
        for (const DrawSheet::Frame& f : collection.frames) {
            const ArtCache::Entry& e = asked.Sprite(collection.name, f.art, f.name, f.size);
            const bool apart = e.texture != late.texture || late.area.u0 >= e.area.u1 ||
                               e.area.u0 >= late.area.u1 || late.area.v0 >= e.area.v1 ||
                               e.area.v0 >= late.area.v1;
            EXPECT_TRUE(apart) << f.name;
        }
    });
}

TEST_F(ArtCacheTest, AtlasRoomTakesOnlyAPictureOfTheSizeReserved) {
    WithGl(display, [] {
        TextureAtlas atlas;
        const auto room = atlas.Reserve(20, 10);
        ASSERT_TRUE(room);
        EXPECT_FALSE(atlas.Fill(*room, Image(10, 20)));
        EXPECT_TRUE(atlas.Fill(*room, Image(20, 10)));
        EXPECT_FALSE(atlas.Reserve(0, 10));
        EXPECT_FALSE(atlas.Reserve(TextureAtlas::kMaxPictureSide + 1, 10));
    });
}

// A picture of one colour draws the same from a texture of its own: asked for first, as the
// first frame asks for the letterbox bars, it makes no atlas page, and its room stays kept, so a
// picture expected after it lies past it, where it would with the bars in the atlas.
TEST_F(ArtCacheTest, APictureOfOneColourDrawsFromATextureOfItsOwn) {
    WithGl(display, [] {
        DrawSheet sheet;
        sheet.name = "ui";
        sheet.frames = {{"block", {0.0388889f, 0.0388889f}, SpriteArtKind::Solid},
                        {"icon_heart", {2, 2}, SpriteArtKind::Icon}};
        ArtCache cache;
        cache.Expect(sheet);
        cache.BeginFrame(0);
        const ArtCache::Entry& block =
            cache.Sprite(sheet.name, SpriteArtKind::Solid, "block", sheet.frames[0].size);
        EXPECT_NE(block.texture, 0u);
        EXPECT_EQ(block.texture, block.own.Id());
        const ArtCache::Entry& heart = cache.Sprite(sheet.name, SpriteArtKind::Icon, "icon_heart", {2, 2});
        EXPECT_EQ(heart.own.Id(), 0u) << "the others still share the atlas";
        const SpriteArt::Pixels bar = SpriteArt::PictureSize(SpriteArtKind::Solid, sheet.frames[0].size);
        EXPECT_GT(heart.area.u0, static_cast<float>(bar.width + 2) / TextureAtlas::kMaxPageSide);
    });
}

}  // namespace
}  // namespace twintilt
