/*
 * Drives one enemy through spawning, walking in, firing, turning aggressive, being hit and dying,
 * and judges it by recorded shots, health, sounds, vibrations and effects. The fixture builds the
 * scene, creates the enemy and attaches a shot recorder; a typical test then adjusts the enemy's
 * fields, spawns it at an angle, lets it walk in to radius 22.5 and steps the world. Time moves in
 * steps of 0.125 s under the test's control, so timings are asserted as frame counts. Fields are
 * mostly set before the spawn, because the enemy starts its timers and health from there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyRig.h"

namespace twintilt {
namespace {

using testing::EnemyRig;
using testing::ShotRecorder;

constexpr float kFrame = 0.125f;  // an exact binary fraction, so delays map to whole frames

// Shared scene for the enemy tests: one enemy with 2 health and a recorder subscribed to its
// shots. The helpers look components up on the enemy at the moment of the call, so they report
// current state.
class EnemyTest : public ::testing::Test {
protected:
    // The frame length is set before the first step, so no frame runs at another length. One frame
    // then passes before the recorder subscribes and the test body begins.
    void SetUp() override {
        rig.world.device.frameTime = kFrame;
        grunt = &rig.MakeEnemy<Enemy>("grunt", 2);
        rig.world.Step();
        recorder.Listen(*grunt);
    }

    [[nodiscard]] long Frame() const { return rig.world.engine.time.frameCount(); }
    [[nodiscard]] int Health() const {
        return grunt->gameObject().GetComponent<twintilt::Health>()->CurrentHealth();
    }
    [[nodiscard]] SkeletonAnimation& Animation() const {
        return *grunt->gameObject().GetComponent<SkeletonAnimation>();
    }
    // Frames between taking position and each shot, then between consecutive shots.
    std::vector<long> ShotGaps(int shots) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a vector.
        EXPECT_TRUE(rig.WalkIn(*grunt));
        // The first gap is measured from the frame in which the walk-in was seen to be complete,
        // not from the spawn.
        long previous = Frame();
        std::vector<long> gaps;
        recorder.shots.clear();
        // The limit of 100 frames is counted from the latest shot, not from the start, so a long
        // series is allowed but an enemy that stops firing ends the loop. The result is then
        // shorter than asked for, which callers catch by comparing its size or its whole contents.
        while (static_cast<int>(gaps.size()) < shots && Frame() < previous + 100) {
            rig.world.Step();
            if (recorder.shots.empty()) continue;
            gaps.push_back(recorder.shots.back().frame - previous);
            previous = recorder.shots.back().frame;
            // Emptying the list makes a non-empty one mean that a shot came in the latest step.
            recorder.shots.clear();
        }
        return gaps;
    }

    EnemyRig rig;
    Enemy* grunt = nullptr;
    // Must be declared after rig: members are initialised in declaration order, and the recorder
    // is built from the rig's clock. It is also destroyed first.
    ShotRecorder recorder{rig.world.engine.time};
};

// With angle 0 the walk runs along the x axis from 27.5 to 22.5, so x alone shows the progress and
// y must stay 0.
TEST_F(EnemyTest, WalksInRadiallyOverTwoSecondsAndHoldsFireUntilInPosition) {
    // No delay and no spread make the enemy ready to fire at once, so an absence of shots can only
    // come from the walk-in.
    grunt->shootDelay = 0.0f;
    grunt->shootRandomRange = 0.0f;
    rig.SpawnAt(*grunt, 0);
    EXPECT_TRUE(grunt->IsActive());
    EXPECT_NEAR(grunt->transform().position().x, 27.5f, 1e-4f);

    rig.world.Step(8);  // 1 s of an out-cubic walk: 87.5 % of the way
    EXPECT_FALSE(grunt->IsInPosition());
    // Halfway through the 2 s, out-cubic easing gives 1 - 0.5^3 = 0.875, so x is 27.5 - 4.375 =
    // 23.125.
    EXPECT_NEAR(grunt->transform().position().x, 27.5f - 5.0f * 0.875f, 1e-3f);
    EXPECT_NEAR(grunt->transform().position().y, 0.0f, 1e-4f);

    rig.ShootAt(*grunt, 1, nullptr);
    rig.world.Step();
    EXPECT_EQ(Health(), 1) << "an enemy is hurt while it walks in";

    ASSERT_TRUE(rig.WalkIn(*grunt));
    EXPECT_TRUE(recorder.shots.empty()) << "no shot before the walk-in has completed";
    EXPECT_NEAR(grunt->transform().position().x, 22.5f, 1e-3f);
    EXPECT_NEAR(grunt->AreaRadius(), 22.5f, 1e-6f);
    // A zero delay still needs the frame that draws it and the frame that fires, so three frames
    // hold one shot and not yet a second.
    rig.world.Step(3);
    EXPECT_EQ(recorder.shots.size(), 1u);
}

// Takes the delay and range as the rig sets them. As an example of the rule, a base of 4 s with a
// range of 2 s spans 4 - 2 = 2 s to 4 + 1 = 5 s.
TEST_F(EnemyTest, RandomDelayIsBaseMinusOneToPlusHalfTimesTheRange) {
    rig.SpawnAt(*grunt, 0);
    const std::vector<long> gaps = ShotGaps(60);
    ASSERT_EQ(gaps.size(), 60u);
    // A delay d takes ceil(d / frame) counting frames, after the frame that draws it and before
    // the frame that fires: 2 s .. 5 s is 18 .. 42 frames.
    for (const long gap : gaps) {
        EXPECT_GE(gap, 18);
        EXPECT_LE(gap, 42);
    }
    // The bounds above would also hold for a constant delay, so the extremes are checked too. A
    // gap of 22 frames leaves 20 counting frames, a delay of at most 2.5 s; 38 leaves 36, a delay
    // above 4.375 s.
    EXPECT_LE(*std::min_element(gaps.begin(), gaps.end()), 22) << "delays near 2 s occur";
    EXPECT_GE(*std::max_element(gaps.begin(), gaps.end()), 38) << "delays near 5 s occur";
}

TEST_F(EnemyTest, FixedDelaysAreExactAndTheDrawingFrameCountsNothing) {
    struct Case {
        const char* name;
        float delay;
        float range;
        float aggressiveDelay;
        long gap;  // frames
    };
    // 1 s is 8 counting frames, plus the drawing and the firing frame: 10. The aggressive delay of
    // 1000 s keeps aggression out of that case. In the second, aggression is due at once and the
    // gap of 18 means 16 counting frames, a steady 2 s despite the non-zero range.
    for (const Case& c : {Case{"no random range", 1.0f, 0.0f, 1000.0f, 10},
                          Case{"aggressive: the shortest delay", 4.0f, 2.0f, 0.0f, 18}}) {
        grunt->shootDelay = c.delay;
        grunt->shootRandomRange = c.range;
        grunt->aggressiveDelay = c.aggressiveDelay;
        rig.SpawnAt(*grunt, 0);
        const std::vector<long> gaps = ShotGaps(5);
        // Comparing whole vectors also fails when ShotGaps gave up early and returned fewer than
        // five gaps.
        EXPECT_EQ(gaps, std::vector<long>(5, c.gap)) << c.name;
        // Ends this life so that the next case spawns the same enemy afresh with its own delays.
        grunt->Deactivate();
    }
}

TEST_F(EnemyTest, CycleRestartsEvenWhenNoProjectileWasFree) {
    grunt->shootDelay = 1.0f;
    grunt->shootRandomRange = 0.0f;
    rig.SpawnAt(*grunt, 0);
    ASSERT_TRUE(rig.WalkIn(*grunt));
    const long inPosition = Frame();
    // Takes the whole pool out of circulation. Speed 0 keeps the projectiles where they are put,
    // away from the enemy, so none is used up or freed while the enemy tries to fire.
    for (PooledSprite* member : rig.projectiles->pooledSprites) {
        auto* shot = static_cast<Projectile*>(member);
        shot->movementSpeed = 0.0f;
        shot->Activate({0.0f, -30.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    }
    rig.world.Step(12);  // the attempt at frame 10 finds the pool exhausted
    rig.projectiles->Deactivate();
    ASSERT_TRUE(recorder.shots.empty());

    // The failed attempt at frame 10 starts another 10 frame cycle, so the shot is due at frame
    // 20. The run now ends at frame 22: late enough to see that shot, too early for one at 30.
    rig.world.Step(10);
    ASSERT_EQ(recorder.shots.size(), 1u);
    EXPECT_EQ(recorder.shots[0].frame - inPosition, 20) << "a full new delay after the failed attempt";
}

TEST_F(EnemyTest, FacesAndShootsAtTheTargetMirroredWhenAtOrRightOfIt) {
    grunt->shootDelay = 0.25f;
    grunt->shootRandomRange = 0.0f;
    // The target is the origin. The positions cover both sides, two diagonals, an uneven slope,
    // and x = 0 above and below, where the choice of side is decided by equality.
    for (const Vector3 at :
         {Vector3{22.5f, 0.0f}, Vector3{-22.5f, 0.0f}, Vector3{0.0f, 22.5f}, Vector3{0.0f, -22.5f},
          Vector3{15.0f, 15.0f}, Vector3{-15.0f, -15.0f}, Vector3{-10.0f, 20.0f}}) {
        rig.SpawnAt(*grunt, 0);
        ASSERT_TRUE(rig.WalkIn(*grunt));
        grunt->transform().SetPosition(at);
        // One frame lets the enemy turn towards the target from its new place; clearing afterwards
        // drops a shot aimed from the old one.
        rig.world.Step();
        recorder.shots.clear();
        // 0.25 s is 2 counting frames plus 2, a cycle of 4, so five frames contain at least one
        // shot.
        rig.world.Step(5);
        ASSERT_FALSE(recorder.shots.empty());

        const bool flipped = at.x >= 0.0f;  // the target's x counts as its right
        const Vector2 towardsTarget = (-at).XY().Normalized();
        const ShotRecorder::Shot& shot = recorder.shots.back();
        const Vector2 direction = shot.direction.Normalized();
        EXPECT_NEAR(direction.x, towardsTarget.x, 1e-4f) << at.x << ", " << at.y;
        EXPECT_NEAR(direction.y, towardsTarget.y, 1e-4f) << at.x << ", " << at.y;
        EXPECT_EQ(Animation().flipX, !flipped) << at.x << ", " << at.y;
        // When flipped, the enemy's right axis points away from the target. At (22.5, 0) the
        // target lies towards (-1, 0) while right() is (1, 0), so the enemy stays upright and
        // fires along its negative x axis.
        const Vector3 facing = grunt->transform().right();
        EXPECT_NEAR(facing.x, flipped ? -towardsTarget.x : towardsTarget.x, 1e-4f);
        EXPECT_NEAR(facing.y, flipped ? -towardsTarget.y : towardsTarget.y, 1e-4f);
        // The muzzle is mirrored with the body: local x changes sign, while the height of 0.5
        // stays.
        const Vector3 muzzle = grunt->transform().TransformPoint({flipped ? -1.0f : 1.0f, 0.5f, 0.0f});
        EXPECT_NEAR(shot.position.x, muzzle.x, 1e-4f);
        EXPECT_NEAR(shot.position.y, muzzle.y, 1e-4f);
        grunt->Deactivate();
    }
}

TEST_F(EnemyTest, TurnsAggressiveCountingFromSpawn) {
    grunt->aggressiveDelay = 1.0f;
    grunt->aggressiveHealthBonus = 3;
    grunt->aggressiveShootingSpeedBonus = 2.5f;
    Sprite& marker = *grunt->aggressiveSignal;
    // The tag contains the instance id, so it identifies this enemy's pulse alone.
    const std::string pulseTag = "ShowAggressiveSignal_" + std::to_string(grunt->GetInstanceID());
    rig.SpawnAt(*grunt, 0);

    // 8 frames are exactly the 1 s delay, and aggression must not have begun yet; it comes with
    // the ninth, during the 2 s walk-in.
    rig.world.Step(8);
    EXPECT_FALSE(marker.enabled);
    EXPECT_EQ(Health(), 2);
    EXPECT_FLOAT_EQ(grunt->GetProjectileSpeed(), 7.0f);

    rig.world.Step();  // still walking in
    ASSERT_FALSE(grunt->IsInPosition());
    EXPECT_TRUE(marker.enabled);
    // The bonus of 3 is added to the 2 health left, and the speed goes from 7 to 7 + 2.5 = 9.5.
    EXPECT_EQ(Health(), 5) << "the bonus goes above the maximum";
    EXPECT_FLOAT_EQ(grunt->GetProjectileSpeed(), 9.5f);
    EXPECT_TRUE(rig.world.engine.tweens.IsTweening(pulseTag));
    rig.world.Step(3);  // the pulse has played 0.5 s
    EXPECT_NEAR(marker.transform().localScale.x, 1.5f, 1e-3f);
    // Four more frames are another 0.5 s, which brings the scale from 1.5 back to 1.
    rig.world.Step(4);
    EXPECT_NEAR(marker.transform().localScale.x, 1.0f, 1e-3f) << "the marker pulses back and forth";
    // Another 5 s, several times the aggressive delay: a repeated bonus would show as 8 or more.
    rig.world.Step(40);
    EXPECT_EQ(Health(), 5) << "aggression comes once";

    grunt->ResetAggresion();
    EXPECT_FALSE(marker.enabled);
    EXPECT_FALSE(rig.world.engine.tweens.IsTweening(pulseTag));
    EXPECT_FLOAT_EQ(grunt->GetProjectileSpeed(), 7.0f);
}

TEST_F(EnemyTest, DisallowedAggressionChangesNothing) {
    grunt->aggressiveDelay = 0.5f;
    grunt->aggressiveHealthBonus = 3;
    grunt->aggressiveShootingSpeedBonus = 2.5f;
    grunt->shootDelay = 4.0f;
    grunt->shootRandomRange = 0.0f;
    rig.SpawnAt(*grunt, 0);
    // Comes straight after the spawn, before the 0.5 s can run out. That delay would end during
    // the walk-in, so aggression would already affect the first gap.
    grunt->EnableAggression(false);

    const std::vector<long> gaps = ShotGaps(2);
    // 4 s is 32 counting frames, plus 2.
    EXPECT_EQ(gaps, (std::vector<long>{34, 34})) << "the delay stays 4 s, not the aggressive 2 s";
    EXPECT_FALSE(grunt->aggressiveSignal->enabled);
    EXPECT_EQ(Health(), 2);
    EXPECT_FLOAT_EQ(grunt->GetProjectileSpeed(), 7.0f);
}

TEST_F(EnemyTest, SurvivedHitShakesRipplesSpraysAndSounds) {
    // Set before the spawn, so the new life starts with 3 health and a hit of 2 leaves 1.
    grunt->gameObject().GetComponent<twintilt::Health>()->healthPoints = 3;
    grunt->waves = rig.waves;
    grunt->camShake = rig.camShake;
    rig.waves->Activate();
    rig.camShake->Activate();
    rig.SpawnAt(*grunt, 0);
    ASSERT_TRUE(rig.WalkIn(*grunt));

    rig.ShootAt(*grunt, 2, rig.right);
    rig.world.Step();
    EXPECT_EQ(Health(), 1);
    EXPECT_TRUE(grunt->IsActive());
    EXPECT_EQ(rig.VibrationCount(50), 2) << "the enemy's and the consumed projectile's";
    const auto wave = std::find_if(rig.waves->waves.begin(), rig.waves->waves.end(),
                                   [](const Wave& w) { return w.IsActive(); });
    // Asserted before the iterator is used, since dereferencing end() is undefined.
    ASSERT_NE(wave, rig.waves->waves.end());
    EXPECT_NEAR(wave->position.x, 22.5f, 1e-3f) << "at the projectile";
    EXPECT_FLOAT_EQ(wave->time, 0.1f);
    EXPECT_EQ(rig.camShake->currentShake.priority, 1);
    EXPECT_EQ(rig.camShake->currentShake.bounces, 5);
    EXPECT_EQ(EnemyRig::ActivePfx(*rig.bloodPfx), 1);
    EXPECT_EQ(EnemyRig::ActivePfx(*rig.explosionPfx), 0);
    ASSERT_EQ(rig.SoundCount("enemyHit"), 1);
    for (const auto& sound : rig.world.device.sounds) {
        if (sound.group == "enemyHit") {
            EXPECT_FLOAT_EQ(sound.volume, 1.0f);
        }
    }
    EXPECT_EQ(rig.right->EnemiesKilled(), 0);
}

TEST_F(EnemyTest, ProjectileThatCannotDoDamageIsIgnored) {
    rig.SpawnAt(*grunt, 0);
    auto* unfired = static_cast<Projectile*>(rig.left->projectilePool->pooledSprites[0]);
    ASSERT_FALSE(unfired->CanDoDamage());
    // More than the enemy's 2 health, so a projectile that was counted by mistake would kill it.
    unfired->hitPoints = 5;
    const HurtBoxEventArgs args{unfired};
    // Raises the event directly instead of staging a collision, so the enemy's own handler has to
    // reject the projectile. The arguments live on the stack and are valid for the length of this
    // call.
    grunt->hurtbox->OnHurt.Raise(grunt->hurtbox, &args);

    EXPECT_EQ(Health(), 2);
    EXPECT_TRUE(grunt->IsActive());
    EXPECT_TRUE(rig.world.device.vibrations.empty());
    EXPECT_EQ(rig.SoundCount("enemyHit"), 0);
}

TEST_F(EnemyTest, LethalHitsCreditOnlyPlayerShooters) {
    Enemy& other = rig.MakeEnemy<Enemy>("other");
    rig.world.Step();
    struct Case {
        const char* name;
        ShootingActor* shooter;
        int credited;
    };
    for (const Case& c :
         {Case{"player shooter", rig.right, 1}, Case{"an enemy", &other, 0}, Case{"nobody", nullptr, 0}}) {
        // Kills, sounds and vibrations accumulate in the rig, so they are reset for the exact
        // counts below. Effects are not reset, and an explosion from an earlier case may still be
        // playing; hence the check for at least one.
        rig.right->ClearEnemieKilled();
        rig.world.device.sounds.clear();
        rig.world.device.vibrations.clear();
        rig.SpawnAt(*grunt, 0);
        ASSERT_TRUE(rig.WalkIn(*grunt));
        rig.ShootAt(*grunt, 2, c.shooter);
        rig.world.Step();

        EXPECT_FALSE(grunt->IsActive()) << c.name;
        EXPECT_FALSE(grunt->hurtbox->IsActive()) << c.name;
        EXPECT_EQ(rig.right->EnemiesKilled(), c.credited) << c.name;
        EXPECT_EQ(rig.VibrationCount(150), 1) << c.name;
        EXPECT_EQ(rig.SoundCount("enemyKill"), 1) << c.name;
        // A lethal hit replaces the hit sound with the kill sound, which plays at half the volume.
        EXPECT_EQ(rig.SoundCount("enemyHit"), 0) << c.name;
        EXPECT_GE(EnemyRig::ActivePfx(*rig.explosionPfx), 1) << c.name;
        for (const auto& sound : rig.world.device.sounds) {
            if (sound.group == "enemyKill") {
                EXPECT_FLOAT_EQ(sound.volume, 0.5f);
            }
        }
    }
}

// Two lives of the same enemy show that subscriptions made for one life are dropped at its end: a
// leftover handler would raise the counts or repeat entries in the order list.
TEST_F(EnemyTest, OwnKillHandlerRunsBeforeTheManagersAndOncePerLife) {
    std::vector<std::string> order;
    rig.world.device.onSound = [&order](const auto& sound) { order.push_back("sound " + sound.group); };
    rig.world.device.onVibrate = [&order](int ms) { order.push_back("vibrate " + std::to_string(ms)); };

    // The angle pools start empty and are filled by Clear(), so this comes before the manager
    // spawns.
    rig.angles->Clear();
    for (int life = 0; life < 2; ++life) {
        rig.manager->Spawn();
        ASSERT_TRUE(grunt->IsActive());
        ASSERT_TRUE(rig.WalkIn(*grunt));
        EXPECT_EQ(grunt->hurtbox->OnHurt.HandlerCount(), 1u);
        // Drops whatever was logged during spawning and walk-in, leaving only the events of the
        // kill.
        order.clear();
        rig.ShootAt(*grunt, 2, rig.left);
        rig.world.Step();
        ASSERT_FALSE(grunt->IsActive());
        // The enemy's own handler plays the kill sound; the manager's vibrates for 0.2 s; the hit
        // handler vibrates for 0.15 s once Kill() has returned.
        const std::vector<std::string> expected{"sound enemyKill", "vibrate 200", "vibrate 150",
                                                "vibrate 50"};
        EXPECT_EQ(order, expected) << "life " << life;
        EXPECT_EQ(grunt->OnKill.HandlerCount(), 0u);
        EXPECT_EQ(grunt->OnShot.HandlerCount(), 1u) << "only the test's recorder is left";
    }
    // The kill count is not cleared between the lives, so one credit for each adds up to 2.
    EXPECT_EQ(rig.left->EnemiesKilled(), 2);
}

}  // namespace
}  // namespace twintilt
