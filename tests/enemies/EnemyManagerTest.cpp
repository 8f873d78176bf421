/*
 * Checks the manager that decides when, where and which enemies enter, and what their shots and
 * deaths set off. The session driver starts and ends a session; in between, an attempt to spawn
 * comes after a wait and needs room under the cap, a candidate of allowed rank and kind, and a
 * free spawn angle. The session also connects kills and shots to effects and warning signals, and
 * its end disconnects them while enemies stay. Tests either let the driver run in stepped time or
 * call the manager's session methods and Spawn directly to fix the order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <vector>

#include "EnemyRig.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemySpin.h"
#include "enemies/EnemyTeleport.h"

namespace twintilt {
namespace {

using testing::EnemyOddity;
using testing::EnemyRig;
using testing::ShotRecorder;

// One key: the curve is clamped to it, so the value is exact at every time.
Curve Constant(float value) { return Curve::Linear({{0.0f, value}}); }

class EnemyManagerTest : public ::testing::Test {
protected:
    // Eight frames make a second, and waits such as 0.25 s or 1.5 s are whole numbers of frames.
    void SetUp() override { rig.world.device.frameTime = 0.125f; }

    // Rate, ranking and cap as constants; then creation runs.
    void Build(float wait, float cap, float ranking = 0.0f) {
        // Both rate curves get the same constant, so the wait does not depend on how far the
        // session has run.
        rig.rate->introCurve = Constant(wait);
        rig.rate->endCurve = Constant(wait);
        rig.manager->spawnCap = Constant(cap);
        rig.manager->spawnRanking = Constant(ranking);
        rig.world.Step();
        rig.world.StepSeconds(0.5f);  // the signal pool's first clearing has run its hide
    }
    // Grunts are added before teleports, and tests rely on that order when they index `enemies`.
    void AddGruntsAndTeleports(int grunts, int teleports) {
        for (int i = 0; i < grunts; ++i)
            enemies.push_back(&rig.MakeEnemy<Enemy>("grunt" + std::to_string(i)));
        for (int i = 0; i < teleports; ++i) {
            enemies.push_back(&rig.MakeEnemy<EnemyTeleport>("teleport" + std::to_string(i)));
        }
    }
    // A spawn angle sits in the left or the right list while it is free and is missing from both
    // once drawn.
    [[nodiscard]] bool IsFree(int angle) const {
        const auto& r = rig.angles->spawnAnglesRight;
        const auto& l = rig.angles->spawnAnglesLeft;
        return std::find(r.begin(), r.end(), angle) != r.end() ||
               std::find(l.begin(), l.end(), angle) != l.end();
    }
    [[nodiscard]] int FreeAngles() const {
        return static_cast<int>(rig.angles->spawnAnglesLeft.size() + rig.angles->spawnAnglesRight.size());
    }

    EnemyRig rig;
    std::vector<Enemy*> enemies;
};

TEST_F(EnemyManagerTest, FirstAttemptComesAfterTheRateAtTimeZero) {
    AddGruntsAndTeleports(2, 0);
    Build(1.5f, 4.0f);
    rig.driver->Begin();
    EXPECT_EQ(FreeAngles(), 26) << "a session starts with every angle free";

    // The wait of 1.5 s is 12 frames, so 11 must bring nobody and the twelfth the first enemy. The
    // same count then repeats for the second.
    rig.world.Step(11);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 0);
    rig.world.Step();
    ASSERT_EQ(rig.manager->GetTotalActiveEnemies(), 1);
    // Either grunt may be chosen, so the active one is looked up.
    const Enemy* first = enemies[0]->IsActive() ? enemies[0] : enemies[1];
    const float entered = first->transform().position().Magnitude();
    // The spawn circle has a radius of 27.5. The enemy may already have taken its first step
    // inwards, hence a range and not an exact distance.
    EXPECT_GT(entered, 26.0f) << "enters on the spawn circle and has just begun walking in";
    EXPECT_LE(entered, 27.5f);
    EXPECT_NEAR(EnemyRig::AngleOf(first->transform().position()), static_cast<float>(first->spawnAngle),
                1e-2f);
    EXPECT_FALSE(IsFree(first->spawnAngle));

    rig.world.Step(11);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 1);
    rig.world.Step();
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 2);
}

TEST_F(EnemyManagerTest, UnroundedCapLetsOneMoreIn) {
    AddGruntsAndTeleports(4, 3);
    Build(0.25f, 1.0f);
    struct Case {
        float cap;
        int active;
    };
    // An attempt goes ahead while the active count is below the raw cap. With 2.5, two active
    // still lets a third in and then 3 stops it; with 3.0 the third is also the last. Four grunts
    // and three teleports leave enough candidates for the 6 that a cap of 5.2 allows.
    for (const Case& c : {Case{2.5f, 3}, Case{3.0f, 3}, Case{3.7f, 4}, Case{4.0f, 4}, Case{5.2f, 6}}) {
        rig.manager->Deactivate();
        rig.manager->spawnCap = Constant(c.cap);
        rig.driver->Begin();
        // Long enough for the extra waits of a crowded field, so the count has settled at its
        // limit.
        rig.world.StepSeconds(20.0f);
        EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), c.active) << "cap " << c.cap;
        rig.driver->End();
    }
}

TEST_F(EnemyManagerTest, HandicapAddsWholeMultiplesOfTheRoundedCap) {
    AddGruntsAndTeleports(4, 3);
    Build(1.0f, 1.0f);
    // Puts all angles back into the free lists.
    rig.angles->Clear();
    struct Case {
        float cap;
        int active;
        float extra;  // seconds
    };
    // The cap is rounded down and the extra is 0.75 s for each whole time it fits into the active
    // count. With 3.7 and 5 active, 5 / 3 gives 1 and so 0.75 s; with 3.0 and 6 active it gives 2
    // and so 1.5 s. Filling caps of 2.9 and 1.0 with 2 and 1 enemies adds nothing, and neither
    // does 0.5, which rounds down to 0 and must not be divided by.
    for (const Case& c :
         {Case{2.9f, 2, 0.0f}, Case{1.0f, 1, 0.0f}, Case{3.0f, 2, 0.0f}, Case{3.0f, 3, 0.75f},
          Case{3.7f, 3, 0.75f}, Case{3.7f, 5, 0.75f}, Case{3.0f, 6, 1.5f}, Case{0.5f, 3, 0.0f}}) {
        rig.manager->Deactivate();
        for (int i = 0; i < c.active; ++i) rig.SpawnAt(*enemies[static_cast<std::size_t>(i)], 10 * i);
        rig.manager->spawnCap = Constant(c.cap);
        // The constant rate makes the 5.0 passed here irrelevant; the result is the base wait of 1
        // s plus the extra.
        rig.manager->SetSpawnWait(5.0f);
        EXPECT_FLOAT_EQ(rig.manager->SpawnWait(), 1.0f + c.extra)
            << "cap " << c.cap << ", " << c.active << " active";
    }
}

TEST_F(EnemyManagerTest, CapsApplyPerExactKind) {
    for (int i = 0; i < 3; ++i) enemies.push_back(&rig.MakeEnemy<EnemySpin>("spin" + std::to_string(i)));
    for (int i = 0; i < 3; ++i)
        enemies.push_back(&rig.MakeEnemy<EnemyCamouflage>("camo" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) enemies.push_back(&rig.MakeEnemy<EnemyOddity>("odd" + std::to_string(i)));
    enemies.push_back(&rig.MakeEnemy<Enemy>("grunt"));
    // A cap of 100 keeps the total out of play, so only the caps per kind can stop a spawn.
    Build(1.0f, 100.0f);
    rig.angles->Clear();
    // Twenty attempts far exceed the four enemies allowed here: one spin, two camouflaged and one
    // grunt. The rest must fail without side effects.
    for (int i = 0; i < 20; ++i) rig.manager->Spawn();

    // Kinds are compared by exact type, so a derived enemy is not counted under its base class
    // Enemy.
    const std::type_index grunt(typeid(Enemy));
    const std::type_index spin(typeid(EnemySpin));
    const std::type_index camo(typeid(EnemyCamouflage));
    const std::type_index odd(typeid(EnemyOddity));
    EXPECT_EQ(rig.manager->GetTotalActiveEnemiesByType(spin), 1);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemiesByType(camo), 2);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemiesByType(grunt), 1) << "variants do not count as plain enemies";
    EXPECT_EQ(rig.manager->GetTotalActiveEnemiesByType(odd), 0) << "a kind without a cap never comes";
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 4);
    EXPECT_EQ(rig.manager->GetEnemyCapByType(grunt), 4);
    EXPECT_EQ(rig.manager->GetEnemyCapByType(std::type_index(typeid(EnemyTeleport))), 3);
    EXPECT_EQ(rig.manager->GetEnemyCapByType(camo), 2);
    EXPECT_EQ(rig.manager->GetEnemyCapByType(spin), 1);
    EXPECT_EQ(rig.manager->GetEnemyCapByType(odd), 0);
    EXPECT_EQ(FreeAngles(), 26 - 4) << "an attempt without a candidate draws no angle";
}

TEST_F(EnemyManagerTest, NothingSpawnsWithoutACandidateOrAFreeAngle) {
    AddGruntsAndTeleports(2, 0);
    Build(0.5f, 4.0f);
    // The ranking curve is constant 0, so rank 1 keeps both grunts out of the choice although
    // angles and cap would allow them.
    for (Enemy* enemy : enemies) enemy->spawnRank = 1;
    rig.driver->Begin();
    rig.world.StepSeconds(5.0f);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 0) << "ranked above the current ranking";
    EXPECT_EQ(FreeAngles(), 26);
    rig.driver->End();

    for (Enemy* enemy : enemies) enemy->spawnRank = 0;
    // The session has to begin before the angles are drawn, because its start makes all of them
    // free again.
    rig.driver->Begin();
    (void)rig.DrawAllBut({});
    rig.world.StepSeconds(5.0f);
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 0) << "no free angle";

    // With a single angle returned, the place of the next spawn is certain and can be checked
    // exactly. No frame is stepped before the checks, so the enemy has not moved off the circle.
    rig.angles->ReturnAngleToSpawnPool(0);
    rig.manager->Spawn();
    const Enemy* spawned = enemies[0]->IsActive() ? enemies[0] : enemies[1];
    ASSERT_TRUE(spawned->IsActive());
    EXPECT_EQ(spawned->spawnAngle, 0);
    EXPECT_NEAR(spawned->transform().position().x, 27.5f, 1e-4f) << "angle 0 is straight to the right";
    EXPECT_NEAR(spawned->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(EnemyManagerTest, SpawnUsesTheRankingOfThePreviousUpdate) {
    AddGruntsAndTeleports(1, 0);
    Build(0.0f, 4.0f);
    enemies[0]->spawnRank = 1;
    // The curve reaches 1 only at 10 s. At 9.9 s it gives 0.99, which still counts as 0.
    rig.manager->spawnRanking = Curve::Linear({{0.0f, 0.0f}, {10.0f, 1.0f}});
    rig.manager->OnSessionStart();
    EXPECT_EQ(rig.manager->CurrentSpawnRanking(), 0);

    rig.manager->OnSessionUpdate(9.9f);
    EXPECT_EQ(rig.manager->CurrentSpawnRanking(), 0) << "the ranking is rounded down";
    // An update tries to spawn first and reads the new ranking afterwards. At 10 s the attempt
    // still sees 0 and then stores 1, so the rank 1 enemy enters on the following update. The wait
    // of 0 makes both updates attempt a spawn.
    rig.manager->OnSessionUpdate(10.0f);
    EXPECT_FALSE(enemies[0]->IsActive()) << "this attempt still used ranking 0";
    EXPECT_EQ(rig.manager->CurrentSpawnRanking(), 1);
    rig.manager->OnSessionUpdate(10.0f);
    EXPECT_TRUE(enemies[0]->IsActive());
}

TEST_F(EnemyManagerTest, WarningSignalSitsOnTheWarningCircleTowardsTheShooter) {
    Build(1.0f, 1.0f);
    struct Case {
        Vector3 shooter;
        Vector2 at;
        float angle;  // degrees
    };
    const float d = 2.5f / std::sqrt(2.0f);
    // The shooter's direction is scaled to a length of 2.5: for (10, 10) that gives about 1.77 on
    // both axes. A shooter at the origin has no direction, and the signal must then stay at the
    // origin with angle 0 and not divide by a zero length.
    for (const Case& c : {Case{{10, 10, 0}, {d, d}, 45.0f}, Case{{-10, -10, 0}, {-d, -d}, -135.0f},
                          Case{{0, -5, 0}, {0, -2.5f}, -90.0f}, Case{{-3, 0, 0}, {-2.5f, 0}, 180.0f},
                          Case{{0, 0, 0}, {0, 0}, 0.0f}}) {
        WarningSignal* signal = rig.manager->ShowWarningSignal(c.shooter);
        ASSERT_NE(signal, nullptr);
        EXPECT_TRUE(signal->IsActive());
        EXPECT_NEAR(signal->transform().position().x, c.at.x, 1e-4f) << c.angle;
        EXPECT_NEAR(signal->transform().position().y, c.at.y, 1e-4f) << c.angle;
        // Comparing the direction through cosine and sine avoids a false mismatch between 180 and
        // -180 degrees.
        const Vector3 pointing = signal->back->transform().right();
        EXPECT_NEAR(pointing.x, std::cos(c.angle * math::kDeg2Rad), 1e-4f) << c.angle;
        EXPECT_NEAR(pointing.y, std::sin(c.angle * math::kDeg2Rad), 1e-4f) << c.angle;
    }
    // Starts at 5 because the five cases above have each taken a signal and not given it back.
    for (int i = 5; i < EnemyRig::kSignals; ++i)
        ASSERT_NE(rig.manager->ShowWarningSignal({1, 0, 0}), nullptr);
    EXPECT_EQ(rig.manager->ShowWarningSignal({1, 0, 0}), nullptr) << "an exhausted pool gives none";
}

TEST_F(EnemyManagerTest, EnemyShotsAreMarkedOnlyDuringASession) {
    AddGruntsAndTeleports(1, 0);
    // A wait of 1000 s keeps the manager from spawning by itself; the explicit Spawn calls are the
    // only ones.
    Build(1000.0f, 4.0f);
    Enemy& grunt = *enemies[0];
    grunt.shootDelay = 0.5f;
    grunt.shootRandomRange = 0.0f;
    ShotRecorder recorder{rig.world.engine.time};
    recorder.Listen(grunt);

    // The pass without a session shows that the shot itself does not depend on one, only its
    // warning signal does.
    for (const bool session : {false, true}) {
        // Ends the grunt's previous life and frees its angle, so that the one enemy can be spawned
        // again in the second pass.
        rig.manager->Deactivate();
        rig.angles->Clear();
        if (session) rig.manager->OnSessionStart();
        rig.manager->Spawn();
        ASSERT_TRUE(rig.WalkIn(grunt));
        // Drops anything fired during the walk-in, so shots[0] is from the second that follows.
        recorder.shots.clear();
        rig.world.StepSeconds(1.0f);
        ASSERT_FALSE(recorder.shots.empty());
        Projectile& shot = *recorder.shots[0].projectile;
        if (!session) {
            EXPECT_EQ(shot.warningSignal, nullptr);
            EXPECT_EQ(rig.ActiveSignals(), 0);
            continue;
        }
        ASSERT_NE(shot.warningSignal, nullptr);
        const Vector3 signalAt = shot.warningSignal->transform().position();
        EXPECT_NEAR(signalAt.Magnitude(), 2.5f, 1e-4f);
        // The signal lies in the direction of the point the shot was fired from, on the circle of
        // radius 2.5.
        EXPECT_NEAR(EnemyRig::AngleOf(signalAt), EnemyRig::AngleOf(recorder.shots[0].position), 1e-2f);

        rig.manager->OnSessionEnd();
        EXPECT_EQ(rig.ActiveEnemyShots(), 0);
        // Shots are gone as soon as the session ends, but signals need time to play their hiding.
        rig.world.StepSeconds(0.5f);
        EXPECT_EQ(rig.ActiveSignals(), 0) << "signals hide with the session's shots";
    }
}

TEST_F(EnemyManagerTest, DeathFreesTheAngleAndShakesRipplesAndSplatters) {
    AddGruntsAndTeleports(1, 0);
    Build(1000.0f, 4.0f);
    // Both effects have to be switched on first: the wave effect drops requests while it is off,
    // and the ripple could not be found below.
    rig.waves->Activate();
    rig.camShake->Activate();
    Enemy& grunt = *enemies[0];
    rig.manager->OnSessionStart();
    rig.manager->Spawn();
    ASSERT_TRUE(rig.WalkIn(grunt));
    // Remembered before the kill, to look up afterwards whether this very angle has come back.
    const int angle = grunt.spawnAngle;
    ASSERT_FALSE(IsFree(angle));
    EXPECT_EQ(grunt.waves, rig.waves) << "the session hands out the effects";
    EXPECT_EQ(grunt.camShake, rig.camShake);

    rig.ShootAt(grunt, 5, rig.left);
    rig.world.Step();
    ASSERT_FALSE(grunt.IsActive());
    EXPECT_TRUE(IsFree(angle));
    EXPECT_EQ(rig.VibrationCount(200), 1);
    const auto wave = std::find_if(rig.waves->waves.begin(), rig.waves->waves.end(),
                                   [](const Wave& w) { return w.IsActive(); });
    ASSERT_NE(wave, rig.waves->waves.end());
    EXPECT_FLOAT_EQ(wave->time, 0.35f);
    EXPECT_NEAR(wave->position.x, grunt.transform().position().x, 1e-4f);
    EXPECT_EQ(rig.camShake->currentShake.priority, 3);
    EXPECT_EQ(rig.camShake->currentShake.bounces, 5);
    EXPECT_FLOAT_EQ(rig.camShake->currentShake.radius, 2.5f);
    EXPECT_EQ(rig.ActiveSplats(), 1);
    // No recorder listens to this grunt, so zero handlers means the session's own were removed.
    // One left behind could add a second reaction after the enemy's next spawn.
    EXPECT_EQ(grunt.OnKill.HandlerCount(), 0u);
    EXPECT_EQ(grunt.OnShot.HandlerCount(), 0u);
}

TEST_F(EnemyManagerTest, AfterTheSessionEnemiesStandSilentAndKeepMoving) {
    AddGruntsAndTeleports(2, 1);
    EnemySpin& spin = rig.MakeEnemy<EnemySpin>("spin");
    spin.spinRadius = 18.0f;
    spin.normalSpinDamping = 0.2f;
    enemies.push_back(&spin);
    Build(0.25f, 4.0f);
    // Index 2 is the teleport, after the two grunts; the spin was pushed after it. The cast is
    // unchecked and depends on that order.
    auto& teleport = static_cast<EnemyTeleport&>(*enemies[2]);
    ShotRecorder recorder{rig.world.engine.time};
    for (Enemy* enemy : enemies) {
        recorder.Listen(*enemy);
        // Longer than the 4 s before the session ends and shorter than the 10 s watched after it.
        // An aggression timer that kept running would therefore show its signal in the second
        // stretch.
        enemy->aggressiveDelay = 5.0f;
        enemy->shootDelay = 1.0f;
        enemy->shootRandomRange = 0.0f;
    }
    rig.driver->Begin();
    rig.world.StepSeconds(4.0f);
    ASSERT_EQ(rig.manager->GetTotalActiveEnemies(), 4);
    ASSERT_FALSE(recorder.shots.empty());

    rig.driver->End();
    // Ending the session frees the angles even of enemies that are still standing.
    EXPECT_EQ(FreeAngles(), 26);
    EXPECT_EQ(rig.ActiveEnemyShots(), 0);
    recorder.shots.clear();
    const Vector3 teleportAt = teleport.transform().position();
    const Vector3 spinAt = spin.transform().position();
    rig.gyro->eulerAngles.z = 30.0f;
    float teleportMoved = 0.0f;
    float spinMoved = 0.0f;
    for (int frame = 0; frame < 80; ++frame) {
        rig.world.Step();
        // Keeps the largest distance seen, since an enemy that circles or teleports may be close
        // to its starting point again on the last frame.
        teleportMoved =
            std::max(teleportMoved, Vector3::Distance(teleport.transform().position(), teleportAt));
        spinMoved = std::max(spinMoved, Vector3::Distance(spin.transform().position(), spinAt));
    }

    EXPECT_TRUE(recorder.shots.empty()) << "no shots after the session";
    for (const Enemy* enemy : enemies) {
        EXPECT_TRUE(enemy->IsActive());
        EXPECT_TRUE(enemy->gameObject().GetComponent<Renderer>()->enabled) << "left standing";
        EXPECT_FALSE(enemy->aggressiveSignal->enabled) << "no longer turning aggressive";
    }
    EXPECT_GT(teleportMoved, 1.0f) << "still teleporting";
    EXPECT_GT(spinMoved, 1.0f) << "still circling";

    // Clears the earlier vibrations so that the count further down belongs to this kill alone.
    rig.world.device.vibrations.clear();
    rig.ShootAt(*enemies[0], 5, rig.left);
    rig.world.Step();
    EXPECT_FALSE(enemies[0]->IsActive());
    EXPECT_EQ(rig.VibrationCount(200), 0) << "the manager no longer hears kills";
    EXPECT_EQ(rig.ActiveSplats(), 0);

    rig.manager->Deactivate();
    EXPECT_EQ(rig.manager->GetTotalActiveEnemies(), 0);
    // Deactivating can interrupt a teleport at any point, and the scale has to be back at one for
    // the next spawn.
    EXPECT_EQ(teleport.transform().localScale, Vector3::One());
    rig.driver->Begin();
    rig.world.StepSeconds(4.0f);
    // The recorder has stayed attached and its list was empty, so a shot found here must come from
    // the new session.
    EXPECT_FALSE(recorder.shots.empty()) << "a new session unlocks shooting";
}

}  // namespace
}  // namespace twintilt
