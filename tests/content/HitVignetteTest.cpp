#include <gtest/gtest.h>

#include "combat/Hurtbox.h"
#include "combat/PlayerTarget.h"
#include "effects/HitVignette.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "support/ContentWorld.h"

namespace twintilt {
namespace {

class HitVignetteTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& object : content.world.scene.Objects()) {
            if (auto* found = object->GetComponent<HitVignette>()) vignette = found;
        }
        ASSERT_NE(vignette, nullptr);
        target = content.refs.target;
        ASSERT_NE(target, nullptr);
        content.world.Step();
        target->gameObject().SetActive(true);
        target->Activate();
        content.world.Step();
    }

    void Hit() {
        const HurtBoxEventArgs args{};
        target->hurtbox->OnHurt.Raise(target->hurtbox, &args);
    }

    // Whether any edge shows, checked the way a renderer sees it.
    [[nodiscard]] bool Shown() const {
        for (const Sprite* edge : vignette->edges) {
            if (edge->IsVisible() && edge->color.a > 0.0f) return true;
        }
        return false;
    }

    // Frames the flash stays up after a hit, counting the frame of the hit.
    int FramesShown() {
        int frames = 0;
        while (Shown() && frames < 120) {
            ++frames;
            content.world.Step();
        }
        return frames;
    }

    testing::ContentWorld content;
    HitVignette* vignette = nullptr;
    PlayerTarget* target = nullptr;
};

TEST_F(HitVignetteTest, EveryHitFlashesTheEdgesForAboutASeventhOfASecondOfRealTime) {
    EXPECT_FALSE(Shown());
    // Paused, slowed or running: the flash runs on real time (60 frames a second here).
    for (const float timeScale : {1.0f, 0.0f, 0.25f}) {
        content.world.scene.engine().time.timeScale = timeScale;
        Hit();
        EXPECT_TRUE(Shown()) << "time scale " << timeScale;
        const int frames = FramesShown();
        EXPECT_GE(frames, 8) << "time scale " << timeScale;
        EXPECT_LE(frames, 10) << "time scale " << timeScale;
        EXPECT_FALSE(Shown());
        target->RecoverHealthPoint();
    }
}

TEST_F(HitVignetteTest, TheKillingHitFlashesToo) {
    for (int hit = 1; hit < target->MaxHealth(); ++hit) {
        Hit();
        content.world.StepSeconds(0.5f);
    }
    ASSERT_EQ(target->CurrentHealth(), 1);
    ASSERT_FALSE(Shown());
    Hit();
    EXPECT_EQ(target->CurrentHealth(), 0);
    EXPECT_TRUE(Shown());
    EXPECT_GE(FramesShown(), 8);
}

TEST_F(HitVignetteTest, TheEdgesLieAlongWhatTheScreenShows) {
    // On a 16:9 screen the ratio blocks hide all but the 13:6 band of half-height 14 * (16 / 9) /
    // (13 / 6) = 11.49 units: the top and bottom strips stand inside them, the sides at the edges.
    Hit();
    const Camera& camera = *content.refs.uiCamera;
    const float halfWidth = camera.orthographicSize * camera.aspect();
    const float shownHalfHeight = 14.0f * (16.0f / 9.0f) / (13.0f / 6.0f);
    const Vector3 centre = camera.transform().position();
    const auto [bottom, top, left, right] = vignette->edges;
    EXPECT_NEAR(bottom->GetBounds().Min().y, centre.y - shownHalfHeight, 0.01f);
    EXPECT_NEAR(top->GetBounds().Max().y, centre.y + shownHalfHeight, 0.01f);
    EXPECT_NEAR(left->GetBounds().Min().x, centre.x - halfWidth, 0.01f);
    EXPECT_NEAR(right->GetBounds().Max().x, centre.x + halfWidth, 0.01f);
    for (const Sprite* edge : {left, right}) EXPECT_GT(edge->GetBounds().Size().y, 2.0f * shownHalfHeight);
    for (const Sprite* cover : vignette->covers) EXPECT_TRUE(cover && cover->IsVisible());
}

}  // namespace
}  // namespace twintilt
