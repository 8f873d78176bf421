/*
 * Plays whole exchanges between the player's side and one enemy, from a touch or an enemy shot to
 * the hit, the kill or the end of the game. The fixture wires the enemy to its pool and a counter
 * to the events, starts the session and then lets the enemy appear. Tests act only by touching the
 * screen or making the enemy fire, then run frames until the projectile is gone and compare
 * counters and state.
 */
#include <gtest/gtest.h>

#include "support/PlayerRig.h"

namespace twintilt::testing {
namespace {

struct SceneRecorder : Object {
    int kills = 0;
    int targetHurts = 0;
    int blocks = 0;
    int projectileHits = 0;
    int gameOvers = 0;
    void OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) { ++kills; }
    void OnHurt(Object* /*sender*/, const HurtEventArgs* /*args*/) { ++targetHurts; }
    void OnBlock(Object* /*sender*/, const BlockEventArgs* /*args*/) { ++blocks; }
    void OnProjectileHit(Object* /*sender*/, const ShootingEventArgs* /*args*/) { ++projectileHits; }
    void OnGameOver(Object* /*sender*/, const GameOverEventArgs* /*args*/) { ++gameOvers; }
};

// The whole player side of a session against one stand-in enemy, through real touches, triggers,
// tweens and animations.
class CombatSceneTest : public ::testing::Test {
protected:
    // The order of these members matters: each of the later ones is built from this world.
    CombatWorld combat;
    TestWorld& world = combat.world;
    PlayerRig rig{combat};
    StandInEnemy& enemy = combat.MakeEnemy("enemy", {12.0f, 0.0f, 0.0f}, 1);
    PoolOfSprites& enemyShots = combat.MakePool("enemyShots", ProjectileType_t::Enemy, 4, true);
    SceneRecorder recorder;

    void SetUp() override {
        enemy.projectilePool = &enemyShots;
        enemy.projectileSpeed = 12.0f;
        // With no cooldown the enemy can fire whenever a test asks, so a shot is not refused for
        // coming too soon.
        enemy.shotCooldown = 0.0f;
        enemy.OnKill.Subscribe<&SceneRecorder::OnKill>(&recorder);
        rig.target.OnHurt.Subscribe<&SceneRecorder::OnHurt>(&recorder);
        rig.right.OnBlock.Subscribe<&SceneRecorder::OnBlock>(&recorder);
        rig.right.OnProjectileHit.Subscribe<&SceneRecorder::OnProjectileHit>(&recorder);
        rig.manager.OnGameOver.Subscribe<&SceneRecorder::OnGameOver>(&recorder);
        world.Step(2);
        rig.StartSession();
        enemy.Appear();
        world.Step();
    }

    // The enemy fires from `from` along `angle` degrees; returns the shot.
    Projectile& EnemyFires(Vector3 from, float angle) {
        enemy.transform().SetPosition(from);
        // Finds out which member Shoot is about to launch. This works because asking does not
        // reserve the member, so nothing may take one from the pool between the two calls, and a
        // free one must exist.
        auto* next = static_cast<Projectile*>(enemyShots.GetSprite());
        enemy.Shoot(angle);
        return *next;
    }

    void StepUntilGone(const Projectile& shot) {
        // Gives up silently after 240 frames, so callers have to check the outcome themselves.
        for (int frame = 0; frame < 240 && shot.IsActive(); ++frame) world.Step();
    }
};

TEST_F(CombatSceneTest, RoadOfAShotFromATouchToACreditedKill) {
    // A touch this far to the right fires the right shooter, whose first pool member is then in
    // flight.
    world.Touch(0, TouchPhase::Began, 1800.0f, 400.0f);
    world.Step();
    auto& shot = *static_cast<Projectile*>(rig.right.projectilePool->pooledSprites[0]);
    ASSERT_TRUE(shot.IsActive());
    EXPECT_EQ(rig.right.gameObject().GetComponent<SkeletonAnimation>()->AnimationName(), "shot");

    StepUntilGone(shot);

    EXPECT_FALSE(shot.IsActive());
    EXPECT_EQ(enemy.hurtCount, 1);
    EXPECT_EQ(recorder.kills, 1);
    EXPECT_FALSE(enemy.IsActive());
    // The kill is credited to the shooter that fired, so the left count stays at zero.
    EXPECT_EQ(rig.right.EnemiesKilled(), 1);
    EXPECT_EQ(rig.left.EnemiesKilled(), 0);
    EXPECT_TRUE(rig.hitPfx.pfx[0]->IsActive());
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{50}));
    EXPECT_EQ(rig.right.gameObject().GetComponent<SkeletonAnimation>()->AnimationName(), "idle");
}

TEST_F(CombatSceneTest, RoadOfAThreatShotDownBlockedAndFinallyFatal) {
    // Shot down on its way to the target.
    Projectile& incoming = EnemyFires({12.0f, 0.0f, 0.0f}, 180.0f);
    // Twenty frames at 12 units per second bring the threat about 4 units closer before the
    // counter shot leaves.
    world.Step(20);
    world.Touch(0, TouchPhase::Began, 1800.0f, 400.0f);
    StepUntilGone(incoming);
    EXPECT_EQ(recorder.projectileHits, 1);
    EXPECT_EQ(rig.target.CurrentHealth(), 3);
    world.StepSeconds(1.0f);

    // Blocked by the right shooter's body.
    Projectile& blocked = EnemyFires({4.0f, 12.0f, 0.0f}, -90.0f);
    StepUntilGone(blocked);
    EXPECT_EQ(recorder.blocks, 1);
    EXPECT_EQ(rig.target.CurrentHealth(), 3);
    // A block also stops the shooter from firing for a while; half a second later it can shoot
    // again.
    EXPECT_FALSE(rig.right.CanShoot());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(rig.right.CanShoot());

    // Reaches the target: one point lost per hit, the last one ends the game once.
    for (int hit = 1; hit <= 3; ++hit) {
        Projectile& shot = EnemyFires({0.0f, 12.0f, 0.0f}, -90.0f);
        StepUntilGone(shot);
        EXPECT_EQ(rig.target.CurrentHealth(), 3 - hit);
        world.StepSeconds(0.5f);
    }
    // Health falls from 3 to 2 and 1 with a hurt event each. The third hit takes it to 0 and
    // raises the game over event instead.
    EXPECT_EQ(recorder.targetHurts, 2);
    EXPECT_EQ(recorder.gameOvers, 1);
    EXPECT_FALSE(rig.target.IsActive());
    EXPECT_FALSE(rig.left.IsActive());
    EXPECT_FALSE(rig.right.IsActive());
    EXPECT_EQ(rig.camShake.currentShake.priority, 5);

    // Nothing more reaches a dead target.
    Projectile& late = EnemyFires({0.0f, 12.0f, 0.0f}, -90.0f);
    StepUntilGone(late);
    EXPECT_EQ(recorder.gameOvers, 1);
}

}  // namespace
}  // namespace twintilt::testing
