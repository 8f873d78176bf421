/*
 * Walks the tutorial through its steps: two spin steps ended by kills, one ended by shooting a
 * projectile down, one ended by a block, then the finish. A rig brings the tutorial to the step a
 * test starts from; the test then rolls the shooters, kills enemies or sends shots, and checks
 * status, signs, enemy angles and timing. Two enemies are reused across the steps, so several
 * tests also check that handlers of a finished step are unsubscribed. Delays are bracketed by a
 * check just before they are due and a short wait after, or measured in frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "tutorial/TutorialRig.h"

namespace twintilt::testing {
namespace {

using Status = TutorialManager::TutorialStatus;

// Makes a string of the clip name, so that EXPECT_EQ compares the text and prints it on failure.
[[nodiscard]] std::string Clip(const SkeletonAnimation* sign) { return std::string(sign->AnimationName()); }

// The two seconds are bracketed: nothing has happened after 1.9 s, and the step must come within
// the next 0.2 s.
TEST(TutorialManagerTest, FirstStepComesTwoSecondsAfterTheStartWithALockedEnemy) {
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachTutorial());
    TutorialManager& tutorial = *rig.tutorial;
    Enemy& enemy = *rig.tutorialEnemy1;
    // A short delay and a large bonus, so that an enemy turning aggressive would show a changed
    // projectile speed well within the 8 seconds waited below.
    enemy.aggressiveDelay = 0.5f;
    enemy.aggressiveShootingSpeedBonus = 5.0f;
    EXPECT_TRUE(tutorial.tutorialObject->activeSelf());
    EXPECT_TRUE(tutorial.tutorialSign->enabled);
    rig.world.StepSeconds(1.9f);
    EXPECT_EQ(tutorial.status, Status::None);
    EXPECT_FALSE(rig.tutorialEnemy1->IsActive());

    ASSERT_TRUE(rig.ReachStatus(Status::FirstSpin, 0.2f));
    EXPECT_TRUE(TutorialRig::Shown(tutorial.firstSpinSign));
    EXPECT_EQ(Clip(tutorial.firstSpinSign), "gyroUp");
    EXPECT_TRUE(tutorial.firstSpinSign->loop);
    // The six other signs must stay hidden while the first one is up.
    for (const SkeletonAnimation* sign :
         {tutorial.firstShootSign, tutorial.secondSpinSign, tutorial.secondShootSign,
          tutorial.shootProjectileSign, tutorial.blockProjectileSign, tutorial.wellDoneSign}) {
        EXPECT_FALSE(TutorialRig::Shown(sign));
    }
    ASSERT_TRUE(enemy.IsActive());
    EXPECT_EQ(TutorialRig::AngleOf(enemy.transform().position()), 40);
    // The half unit of tolerance leaves room for the enemy having already moved inwards since it
    // appeared.
    EXPECT_NEAR(enemy.transform().position().Magnitude(), EnemyManager::spawnRadius, 0.5f);
    // Long enough for the enemy to reach the edge of the game area and then to have fired, had it
    // been allowed to.
    rig.world.StepSeconds(8.0f);
    EXPECT_NEAR(enemy.transform().position().Magnitude(), EnemyManager::gameAreaRadius, 1e-3f);
    EXPECT_EQ(rig.FlyingEnemyShot(), nullptr);
    EXPECT_EQ(enemy.GetProjectileSpeed(), enemy.projectileSpeed);  // never turns aggressive
}

// The shoot sign is up exactly while the enemy lies within arccos(0.975) = 12.84 degrees of the
// shooters' line, on either side, and flips back and forth as often as the roll crosses it.
TEST(TutorialManagerTest, SpinStepSignsFlipAtTheAlignmentThreshold) {
    // The signs are given as pointers to members, so that one table serves the new rig built for
    // each case.
    struct Case {
        const char* name;
        Status status;
        // The roll that puts the enemy on the shooters' line. The line runs both ways, so an enemy
        // at 120 degrees is met by a roll of -60, as -60 + 180 = 120.
        float alignedRoll;  // degrees
        SkeletonAnimation* TutorialManager::*spinSign;
        const char* spinClip;
        SkeletonAnimation* TutorialManager::*shootSign;
        const char* shootClip;
    };
    for (const Case& c :
         {Case{"first spin (40 degrees)", Status::FirstSpin, 40.0f, &TutorialManager::firstSpinSign, "gyroUp",
               &TutorialManager::firstShootSign, "tiltRight"},
          Case{"second spin (120 degrees)", Status::SecondSpin, -60.0f, &TutorialManager::secondSpinSign,
               "gyroDown", &TutorialManager::secondShootSign, "tiltLeft"}}) {
        SCOPED_TRACE(c.name);
        TutorialRig rig;
        ASSERT_TRUE(rig.ReachTutorial());
        ASSERT_TRUE(rig.ReachStatus(Status::FirstSpin));
        // The second spin step is reached by killing the first enemy, whatever the roll.
        if (c.status == Status::SecondSpin) rig.tutorialEnemy1->Kill();
        ASSERT_EQ(rig.tutorial->status, c.status);
        const SkeletonAnimation* spin = rig.tutorial->*c.spinSign;
        const SkeletonAnimation* shoot = rig.tutorial->*c.shootSign;
        // The offsets go back and forth over the threshold and to both sides of the line. The
        // close pair sits on either side of 0.975: cos 12.5 is about 0.976 and cos 13.5 about
        // 0.972.
        for (const float offset : {30.0f, 15.0f, 13.5f, 12.5f, 13.5f, -12.5f, 0.0f, -13.5f, 5.0f}) {
            SCOPED_TRACE(offset);
            ASSERT_TRUE(rig.Roll(c.alignedRoll + offset));
            const bool lined = offset > -12.84f && offset < 12.84f;
            // The second frame at the same roll shows that the signs hold still and do not flip on
            // each frame.
            for (int frame = 0; frame < 2; ++frame) {
                rig.world.Step();
                EXPECT_EQ(rig.tutorial->isShowingShootingSign, lined);
                EXPECT_EQ(TutorialRig::Shown(shoot), lined);
                EXPECT_EQ(TutorialRig::Shown(spin), !lined);
            }
            EXPECT_EQ(Clip(lined ? shoot : spin), lined ? c.shootClip : c.spinClip);
        }
    }
}

// The checks after each kill run with no frame in between, so the step has to change inside the
// kill itself.
TEST(TutorialManagerTest, KillsAdvanceTheSpinStepsWithTheirEffects) {
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachTutorial());
    ASSERT_TRUE(rig.ReachStatus(Status::FirstSpin));
    TutorialManager& tutorial = *rig.tutorial;
    rig.world.StepSeconds(1.0f);
    ASSERT_TRUE(TutorialRig::Shown(tutorial.firstSpinSign));  // not lined up: killed all the same
    // Emptied so that the first entry found below is the vibration of the kill.
    rig.world.device.vibrations.clear();

    rig.tutorialEnemy1->Kill();
    EXPECT_EQ(tutorial.status, Status::SecondSpin);
    EXPECT_EQ(rig.world.device.vibrations.front(), 200);
    EXPECT_TRUE(rig.player.camShake.currentShake.IsBouncing());
    EXPECT_TRUE(rig.player.waves.waves[0].IsActive());
    // enemy1 comes back in the shoot step, where its kill must no longer count as the end of the
    // first spin step.
    EXPECT_EQ(
        rig.tutorialEnemy1->OnKill.CountSubscriptions<&TutorialManager::FirstShootEnemy_OnKill>(&tutorial),
        0);
    EXPECT_FALSE(TutorialRig::Shown(tutorial.firstSpinSign));
    EXPECT_FALSE(TutorialRig::Shown(tutorial.firstShootSign));
    EXPECT_TRUE(TutorialRig::Shown(tutorial.secondSpinSign));
    EXPECT_EQ(Clip(tutorial.secondSpinSign), "gyroDown");
    Enemy& second = *rig.tutorialEnemy2;
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(TutorialRig::AngleOf(second.transform().position()), 120);
    EXPECT_FALSE(second.CanShoot());

    second.Kill();
    EXPECT_EQ(tutorial.status, Status::ShootProjectile);
    EXPECT_FALSE(TutorialRig::Shown(tutorial.secondSpinSign));
    EXPECT_TRUE(TutorialRig::Shown(tutorial.shootProjectileSign));
    EXPECT_EQ(Clip(tutorial.shootProjectileSign), "shotBullet");
    // The second kill brings enemy1 out again, now at 320 degrees.
    Enemy& first = *rig.tutorialEnemy1;
    ASSERT_TRUE(first.IsActive());
    EXPECT_EQ(TutorialRig::AngleOf(first.transform().position()), 320);
    // With no random range the shots come at an even 2 seconds, which the timing in the next test
    // relies on.
    EXPECT_EQ(first.shootDelay, 2.0f);
    EXPECT_EQ(first.shootRandomRange, 0.0f);
}

// Each shot comes exactly 2 s after the enemy is in place and is marked by a warning signal;
// killing enemy1 brings it back at 320 degrees 1 s later; only playerTwo shooting a projectile
// down advances, and doing so cancels a pending respawn.
TEST(TutorialManagerTest, ShootProjectileStepWaitsForPlayerTwoToShootAProjectileDown) {
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachShootProjectile());
    TutorialManager& tutorial = *rig.tutorial;
    Enemy& enemy = *rig.tutorialEnemy1;
    ASSERT_TRUE(rig.StepUntil([&] { return enemy.IsInPosition(); }, 3.0f));
    // The delay counts from the arrival in place, not from the spawn. 120 frames make 2 s, and the
    // tolerance of 0.05 s is three frames.
    const long inPosition = rig.world.engine.time.frameCount();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.FlyingEnemyShot() != nullptr; }, 3.0f));
    EXPECT_NEAR(static_cast<float>(rig.world.engine.time.frameCount() - inPosition) / 60.0f, 2.0f, 0.05f);
    Projectile* shot = rig.FlyingEnemyShot();
    ASSERT_NE(shot->warningSignal, nullptr);
    EXPECT_TRUE(shot->warningSignal->IsActive());

    // Killed instead: back at the same angle after 1 s, firing again.
    enemy.Kill();
    // 0.95 s is 57 frames and the wait after it at most 6, so the enemy has to return between 0.95
    // and 1.05 s after the kill.
    rig.world.StepSeconds(0.95f);
    EXPECT_FALSE(enemy.IsActive());
    ASSERT_TRUE(rig.StepUntil([&] { return enemy.IsActive(); }, 0.1f));
    EXPECT_EQ(TutorialRig::AngleOf(enemy.transform().position()), 320);
    EXPECT_EQ(tutorial.status, Status::ShootProjectile);

    // playerOne shooting a projectile down changes nothing.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.FlyingEnemyShot() != nullptr; }, 6.0f));
    // The shot is gone but the step stays, so the test has to wait for another one before
    // playerTwo's turn.
    ASSERT_TRUE(rig.DestroyWith(*rig.player.manager.playerOne, *rig.FlyingEnemyShot()));
    EXPECT_EQ(tutorial.status, Status::ShootProjectile);

    // enemy1 killed with its shot in flight, which playerTwo then shoots down within the second.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.FlyingEnemyShot() != nullptr; }, 6.0f));
    enemy.Kill();
    // Halfway through the respawn delay: the shot must have outlived its shooter, and the respawn
    // is still pending when playerTwo hits.
    rig.world.StepSeconds(0.5f);
    ASSERT_NE(rig.FlyingEnemyShot(), nullptr);
    ASSERT_TRUE(rig.DestroyWith(*rig.player.manager.playerTwo, *rig.FlyingEnemyShot()));
    EXPECT_EQ(tutorial.status, Status::BlockProjectile);
    EXPECT_FALSE(TutorialRig::Shown(tutorial.shootProjectileSign));
    EXPECT_TRUE(TutorialRig::Shown(tutorial.blockProjectileSign));
    EXPECT_EQ(Clip(tutorial.blockProjectileSign), "block");
    EXPECT_EQ(TutorialRig::AngleOf(rig.tutorialEnemy2->transform().position()), 200);
    EXPECT_TRUE(rig.tutorialEnemy2->IsActive());
    // The respawn was due about half a second after the hit, so an enemy still missing after 2 s
    // shows that it was cancelled.
    rig.world.StepSeconds(2.0f);
    EXPECT_FALSE(enemy.IsActive());
}

// Only a block by playerOne ends the last step; enemy2 comes back 1 s after a kill, enemy1 does not;
// the tutorial is done 3 s after the first block, whatever blocks follow.
TEST(TutorialManagerTest, BlockProjectileStepEndsThreeSecondsAfterTheFirstBlock) {
    // Covers who may block, which enemy returns, and the timer that starts with the first valid
    // block.
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachBlockProjectile());
    TutorialManager& tutorial = *rig.tutorial;
    PlayerActor& left = *rig.player.manager.playerOne;
    PlayerActor& right = *rig.player.manager.playerTwo;
    // The line then runs through 135 and 315 degrees, which leaves enemy2 at 200 degrees 65
    // degrees off it.
    ASSERT_TRUE(rig.Roll(-45.0f));  // keeps both shooters out of enemy2's line

    // A shot into playerTwo must leave the step as it is.
    ASSERT_TRUE(rig.ShootInto(right));
    EXPECT_EQ(tutorial.status, Status::BlockProjectile);

    // enemy1 is left over from the step before. Its kill handler must be gone, or this kill could
    // bring it back.
    rig.tutorialEnemy1->Kill();
    EXPECT_EQ(rig.tutorialEnemy1->OnKill.CountSubscriptions<&TutorialManager::OnEnemyKill>(&tutorial), 0);
    Enemy& enemy = *rig.tutorialEnemy2;
    enemy.Kill();
    rig.world.StepSeconds(0.95f);
    EXPECT_FALSE(enemy.IsActive());
    ASSERT_TRUE(rig.StepUntil([&] { return enemy.IsActive(); }, 0.1f));
    EXPECT_EQ(TutorialRig::AngleOf(enemy.transform().position()), 200);
    // By now about 2 s have passed since enemy1 was killed, twice the delay after which enemy2
    // returned.
    rig.world.StepSeconds(1.0f);
    EXPECT_FALSE(rig.tutorialEnemy1->IsActive());

    ASSERT_TRUE(rig.ShootInto(left));
    // The 3 seconds are measured from this frame.
    const long firstBlock = rig.world.engine.time.frameCount();
    EXPECT_FALSE(TutorialRig::Shown(tutorial.blockProjectileSign));
    EXPECT_TRUE(TutorialRig::Shown(tutorial.wellDoneSign));
    EXPECT_EQ(Clip(tutorial.wellDoneSign), "welldone");
    EXPECT_FALSE(enemy.CanShoot());

    // A second block one second into the wait. If it restarted the timer, the end would come about
    // 4 s after the first block and miss the 3 s checked below.
    rig.world.StepSeconds(1.0f);
    ASSERT_TRUE(rig.ShootInto(left));
    ASSERT_TRUE(rig.StepUntil([&] { return tutorial.IsDone(); }, 3.0f));
    EXPECT_NEAR(static_cast<float>(rig.world.engine.time.frameCount() - firstBlock) / 60.0f, 3.0f, 0.05f);
    // Goes on to about 4.5 s after the first block, past the time a timer started by the second
    // block would run out; the tutorial must still be done.
    rig.world.StepSeconds(1.5f);
    EXPECT_TRUE(tutorial.IsDone());

    // Once done, the tutorial must hold no subscription of these kinds on the enemies or the two
    // players, since kills, shots and blocks go on in the session that follows.
    for (Enemy* each : {rig.tutorialEnemy1, rig.tutorialEnemy2}) {
        EXPECT_EQ(each->OnKill.CountSubscriptions<&TutorialManager::OnEnemyKill>(&tutorial), 0);
        EXPECT_EQ(each->OnShot.CountSubscriptions<&TutorialManager::OnEnemyShot>(&tutorial), 0);
    }
    EXPECT_EQ(left.OnBlock.CountSubscriptions<&TutorialManager::OnBlock>(&tutorial), 0);
    EXPECT_EQ(right.OnProjectileHit.CountSubscriptions<&TutorialManager::OnProjectileHit>(&tutorial), 0);
}

}  // namespace
}  // namespace twintilt::testing
