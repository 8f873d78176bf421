/*
 * Follows single pickups through their life: a 2 second glide in, an idle phase with a flashing
 * warning, a short shrink, or an earlier end by shots or Deactivate(). The fixture activates one
 * weapon pickup directly, without a spawner or an open session, so nothing else schedules pickups
 * meanwhile. Tests step the world to chosen moments, counted from the arrival, and read the
 * pickup's sprites, signal and health. The listener shows which event an ending raised: a
 * shoot-down raises OnDestroyed, running out raises OnDeactivated, and a direct Deactivate()
 * raises neither.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PowerupScene.h"
#include "platform/Shader.h"

namespace twintilt {
namespace {

using testing::PickupListener;
using testing::PowerupScene;

// The pickup covers the 5 units from radius 27.5 to 22.5 in this time. Tests add it to a moment
// counted from the arrival.
constexpr float kGlideTime = 2.0f;  // seconds
constexpr float kFrame = 1.0f / 60.0f;

class PowerupTest : public ::testing::Test {
protected:
    // Starts the waves, the shake and the players by hand and leaves the powerup manager and the
    // driver alone, so a pickup moves only when a test activates it.
    void SetUp() override {
        scene.Begin();
        scene.waves.Activate();
        scene.camShake.Activate();
        scene.playerManager.Activate();
        pickup = scene.weaponPowerups.powerups[0];
        health = pickup->gameObject().GetComponent<Health>();
        listener.Listen(*pickup);
    }

    // Reads the value handed to the renderer. The fallback of -1 keeps a property that was never
    // set from passing as an unflashed 0.
    [[nodiscard]] float DrawnFillPhase() const {
        return pickup->mainSprite->PropertyBlockRef().GetFloat(Shader::PropertyToID("_FillPhase"), -1.0f);
    }
    [[nodiscard]] WarningSignal& Signal(int index) const {
        return *static_cast<WarningSignal*>(
            scene.weaponSignals.pooledSprites[static_cast<std::size_t>(index)]);
    }

    PowerupScene scene;
    Powerup* pickup = nullptr;
    Health* health = nullptr;
    PickupListener listener;
};

TEST_F(PowerupTest, EntersOnTheSpawnCircleGlidesToTheArenaAndPointsItsSignalAtIt) {
    // The signal has to be assigned before Activate(), which shows it and places it.
    pickup->signal = &Signal(0);
    pickup->Activate(150);

    const float radians = 150.0f * math::kDeg2Rad;
    const Vector3 start = pickup->transform().position();
    // At 150 degrees the circle of radius 27.5 gives about (-23.8, 13.75).
    EXPECT_NEAR(start.x, 27.5f * std::cos(radians), 1e-3f);
    EXPECT_NEAR(start.y, 27.5f * std::sin(radians), 1e-3f);
    EXPECT_TRUE(pickup->IsActive());
    EXPECT_TRUE(pickup->mainSprite->enabled);
    EXPECT_TRUE(pickup->iconSprite->enabled);
    EXPECT_EQ(pickup->iconSprite->CurrentFrame(), "rapid");
    EXPECT_NEAR(pickup->iconSprite->transform().eulerAngles().z, 150.0f, 1e-3f);
    EXPECT_EQ(health->CurrentHealth(), PowerupScene::kPickupHealth);
    EXPECT_TRUE(pickup->gameObject().GetComponent<Hurtbox>()->IsActive());

    EXPECT_TRUE(Signal(0).IsActive());
    const Vector3 signalAt = Signal(0).transform().position();
    // The signal lies on the same ray, 2.5 from the centre, so at about (-2.17, 1.25).
    EXPECT_NEAR(signalAt.x, 2.5f * std::cos(radians), 1e-3f);
    EXPECT_NEAR(signalAt.y, 2.5f * std::sin(radians), 1e-3f);
    EXPECT_NEAR(Signal(0).back->transform().eulerAngles().z, 150.0f, 1e-3f);

    // The extra frame makes sure that the glide has finished.
    scene.world.StepSeconds(kGlideTime + kFrame);
    const Vector3 arrived = pickup->transform().position();
    EXPECT_NEAR(arrived.x, 22.5f * std::cos(radians), 1e-3f);
    EXPECT_NEAR(arrived.y, 22.5f * std::sin(radians), 1e-3f);
}

TEST_F(PowerupTest, WithoutASignalNoneIsShown) {
    pickup->Activate(30);
    scene.world.Step();
    EXPECT_TRUE(pickup->IsActive());
    EXPECT_EQ(scene.ActiveSignals(scene.weaponSignals), 0);
}

TEST_F(PowerupTest,
       UntouchedItFlashesThreeTimesFromThreeAndAHalfSecondsAfterArrivingAndIsGoneAfterAboutFiveTwo) {
    pickup->signal = &Signal(0);
    pickup->Activate(0);
    scene.world.StepSeconds(kGlideTime + 3.4f);
    EXPECT_FALSE(pickup->isGoingToDeactivate);
    EXPECT_EQ(DrawnFillPhase(), 0.0f);

    // Follow the drawn flash from 3.4 s after arriving to past the end.
    int rises = 0;
    float previous = DrawnFillPhase();
    bool flashingSeenBy3_55 = false;
    float goneAt = -1.0f;
    // t is the time before the step, so an end noticed after it is recorded as t + kFrame.
    for (float t = 3.4f; t < 6.0f; t += kFrame) {
        scene.world.Step();
        const float drawn = DrawnFillPhase();
        // Only a jump of more than half the range within one frame counts as a rise; falling
        // values give a negative difference.
        if (drawn - previous > 0.5f) ++rises;
        previous = drawn;
        if (t < 3.55f && pickup->isGoingToDeactivate) flashingSeenBy3_55 = true;
        if (goneAt < 0.0f && !pickup->IsActive()) goneAt = t + kFrame;
    }
    EXPECT_TRUE(flashingSeenBy3_55);
    // Lit at the first flash, relit by the two restarts, then held lit while shrinking.
    EXPECT_EQ(rises, 4);
    // 5 seconds of idling and flashing plus 0.2 of shrinking, with two and a half frames allowed
    // for rounding to steps.
    EXPECT_NEAR(goneAt, 5.2f, 2.5f * kFrame);
    EXPECT_EQ(listener.deactivated, 1);
    EXPECT_EQ(listener.destroyed, 0);
    EXPECT_FALSE(pickup->mainSprite->enabled);
    // The object itself stays active after the end; only its sprites are switched off, and the
    // pickup can be activated again.
    EXPECT_TRUE(pickup->gameObject().activeSelf());

    scene.world.StepSeconds(0.4f);
    EXPECT_FALSE(Signal(0).IsActive());
    // Gives a leftover timer the time to raise a second event.
    scene.world.StepSeconds(10.0f);
    EXPECT_EQ(listener.deactivated, 1);
}

TEST_F(PowerupTest, ShrinksAlongXDuringItsLastFifthOfASecond) {
    pickup->Activate(0);
    // Stops two frames before the shrink begins at 5 seconds. The next 0.1 seconds lead about 0.07
    // into it, where x has changed but has not reached zero.
    scene.world.StepSeconds(kGlideTime + 5.0f - 2.0f * kFrame);
    EXPECT_EQ(pickup->transform().localScale.x, pickup->normalScale.x);
    scene.world.StepSeconds(0.1f);
    EXPECT_TRUE(pickup->IsActive());
    EXPECT_GT(pickup->transform().localScale.x, 0.0f);
    EXPECT_LT(pickup->transform().localScale.x, 1.0f);
    EXPECT_EQ(pickup->transform().localScale.y, 1.0f);
}

TEST_F(PowerupTest, ThreePointPickupFallsToTheThirdHitAndOnlyTheFirstTwoPlayTheHitEffects) {
    // Set before Activate(), which refills the current health from healthPoints.
    health->healthPoints = 3;
    pickup->signal = &Signal(0);
    pickup->Activate(20);
    scene.world.StepSeconds(kGlideTime + 0.1f);

    for (int hit = 1; hit <= 2; ++hit) {
        ASSERT_TRUE(scene.Strike(scene.right, *pickup));
        EXPECT_EQ(health->CurrentHealth(), 3 - hit);
        EXPECT_EQ(scene.SoundCount("powerupHit"), hit);
        EXPECT_EQ(scene.world.device.sounds.back().volume, 1.0f);
        // A hit plays at an explicit volume of 1, while the final destruction below plays at the
        // default volume.
        EXPECT_FALSE(scene.world.device.sounds.back().defaultVolume);
        EXPECT_EQ(PowerupScene::BusyCount(scene.hitPfx), 1);
        EXPECT_EQ(scene.WavesOfTime(0.1f), 1);
        EXPECT_EQ(scene.camShake.currentShake.priority, 1);
        EXPECT_TRUE(pickup->IsActive());
        // Without this pause the effects of the first hit could still be running, and the counts
        // of 1 would not belong to the second hit alone.
        scene.world.StepSeconds(0.5f);  // let the effects of this hit run out
    }
    EXPECT_EQ(listener.destroyed, 0);

    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    EXPECT_EQ(listener.destroyed, 1);
    EXPECT_EQ(listener.lastActor, &scene.right);
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_FALSE(pickup->mainSprite->enabled);
    EXPECT_FALSE(pickup->iconSprite->enabled);
    EXPECT_FALSE(pickup->gameObject().GetComponent<Hurtbox>()->IsActive());
    EXPECT_EQ(pickup->signal, nullptr);
    EXPECT_EQ(PowerupScene::BusyCount(scene.destroyedPfx), 1);
    // The last hit plays the destroyed effects in place of the hit effects, so this pool, the 0.1
    // wave and the shake all stay idle.
    EXPECT_EQ(PowerupScene::BusyCount(scene.hitPfx), 0);
    EXPECT_EQ(scene.SoundCount("powerupHit"), 2);
    EXPECT_EQ(scene.SoundCount("powerupDestroyed"), 1);
    EXPECT_TRUE(scene.world.device.sounds.back().defaultVolume);
    EXPECT_EQ(scene.WavesOfTime(0.1f), 0);
    EXPECT_EQ(scene.camShake.currentShake.priority, -1);

    scene.world.StepSeconds(0.4f);
    EXPECT_FALSE(Signal(0).IsActive());
    // Once down it is out of play: the next shot flies through it.
    EXPECT_FALSE(scene.Strike(scene.right, *pickup));
    EXPECT_EQ(listener.destroyed, 1);
}

TEST_F(PowerupTest, ShotDownWhileGlidingInItNeverIdles) {
    pickup->Activate(200);
    // A quarter of the glide, so the pickup is still well outside the arena circle.
    scene.world.StepSeconds(0.5f);
    ASSERT_TRUE(scene.Strike(scene.left, *pickup));
    ASSERT_TRUE(scene.Strike(scene.left, *pickup));
    EXPECT_EQ(listener.destroyed, 1);
    EXPECT_EQ(listener.lastActor, &scene.left);
    const Vector3 downAt = pickup->transform().position();
    EXPECT_GT(downAt.Magnitude(), 22.6f);

    scene.world.StepSeconds(10.0f);
    // An unchanged position after ten seconds shows that the glide was stopped and did not carry
    // on after the end.
    EXPECT_EQ(pickup->transform().position(), downAt);
    EXPECT_FALSE(pickup->isGoingToDeactivate);
    EXPECT_EQ(listener.deactivated, 0);
}

// Each value ends the first life in another phase, so a different timer or animation is pending
// when the pickup is reused.
enum class FirstLifeEnd { ShotDownWhileIdling, DeactivatedWhileFlashing, DeactivatedWhileShrinking };

class PowerupReuseTest : public PowerupTest, public ::testing::WithParamInterface<FirstLifeEnd> {};

TEST_P(PowerupReuseTest, AReusedPickupLivesItsFullTimeAndStartsUnflashed) {
    pickup->Activate(10);
    switch (GetParam()) {
        case FirstLifeEnd::ShotDownWhileIdling:
            scene.world.StepSeconds(kGlideTime + 1.0f);
            ASSERT_TRUE(scene.Strike(scene.right, *pickup));
            ASSERT_TRUE(scene.Strike(scene.right, *pickup));
            ASSERT_EQ(listener.destroyed, 1);
            break;
        case FirstLifeEnd::DeactivatedWhileFlashing:
            // Past the start of the flash at 3.5 seconds. The 5.1 of the next case falls in the
            // middle of the shrink, which runs from 5.0 to 5.2.
            scene.world.StepSeconds(kGlideTime + 4.0f);
            ASSERT_TRUE(pickup->isGoingToDeactivate);
            pickup->Deactivate();
            break;
        case FirstLifeEnd::DeactivatedWhileShrinking:
            scene.world.StepSeconds(kGlideTime + 5.1f);
            ASSERT_TRUE(pickup->IsActive());
            pickup->Deactivate();
            break;
    }
    ASSERT_FALSE(pickup->IsActive());
    const int deactivatedBefore = listener.deactivated;

    pickup->Activate(340);
    // Checked before any step, so Activate() itself must have cleared the flash and restored the
    // width.
    EXPECT_EQ(DrawnFillPhase(), 0.0f);
    EXPECT_EQ(pickup->transform().localScale.x, pickup->normalScale.x);
    scene.world.StepSeconds(kGlideTime + 3.4f);
    EXPECT_TRUE(pickup->IsActive());
    EXPECT_FALSE(pickup->isGoingToDeactivate);
    EXPECT_EQ(DrawnFillPhase(), 0.0f);
    // The second life is checked at 3.4, 5.1 and 5.3 seconds after arriving. A timer left from the
    // first life would start the flash or end the pickup too early.
    scene.world.StepSeconds(1.7f);  // 5.1 s after arriving
    EXPECT_TRUE(pickup->IsActive());
    EXPECT_EQ(listener.deactivated, deactivatedBefore);
    scene.world.StepSeconds(0.2f);
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_EQ(listener.deactivated, deactivatedBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(EndsOfTheFirstLife, PowerupReuseTest,
                         ::testing::Values(FirstLifeEnd::ShotDownWhileIdling,
                                           FirstLifeEnd::DeactivatedWhileFlashing,
                                           FirstLifeEnd::DeactivatedWhileShrinking));

TEST_F(PowerupTest, DeactivateEndsTheLifeAtOnceWithoutEvents) {
    pickup->signal = &Signal(0);
    pickup->Activate(320);
    // Halfway through the glide, so both the movement and the later idle phase are still to come
    // when it is cut off.
    scene.world.StepSeconds(1.0f);
    pickup->Deactivate();
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_FALSE(pickup->mainSprite->enabled);
    EXPECT_TRUE(pickup->gameObject().activeSelf());
    EXPECT_EQ(pickup->signal, nullptr);
    scene.world.StepSeconds(10.0f);
    EXPECT_FALSE(Signal(0).IsActive());
    EXPECT_EQ(listener.deactivated, 0);
    EXPECT_EQ(listener.destroyed, 0);
}

TEST_F(PowerupTest, EmptyEffectPoolsAndMissingWaveAndShakeSkipOnlyThoseEffects) {
    // A pool without members, so a request for an effect finds none.
    PoolOfPFX& exhausted = scene.world.Create("exhausted").AddComponent<PoolOfPFX>();
    // With three points the first strike takes the hit path and the third the destroyed path, so
    // both meet the empty pool and the null references. The sounds and the event must still come.
    health->healthPoints = 3;
    pickup->hitPfx = &exhausted;
    pickup->destroyedPfx = &exhausted;
    pickup->waves = nullptr;
    pickup->camShake = nullptr;
    pickup->Activate(0);
    scene.world.StepSeconds(kGlideTime + 0.1f);

    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    EXPECT_EQ(scene.SoundCount("powerupHit"), 1);
    EXPECT_EQ(scene.WavesOfTime(0.1f), 0);
    EXPECT_EQ(scene.camShake.currentShake.priority, -1);
    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    EXPECT_EQ(listener.destroyed, 1);
    EXPECT_EQ(scene.SoundCount("powerupDestroyed"), 1);
}

}  // namespace
}  // namespace twintilt
