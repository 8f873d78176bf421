/*
 * Follows a rocket through its two stages. It first flies with a small collider that finds a
 * target but does no damage, then a contact or the edge of the arena switches on a larger damage
 * box for a tenth of a second before the rocket disappears with its effects. Two stationary
 * enemies stand close enough for one explosion to reach both. The tests step frame by frame until
 * a condition holds, so they can measure the length of that second stage.
 */
#include <gtest/gtest.h>

#include "combat/RocketProjectile.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "enemies/Enemy.h"
#include "platform/ParticleSystem.h"
#include "support/CharacterParts.h"
#include "support/CombatRig.h"

namespace twintilt::testing {
namespace {

struct HurtCounter : Object {
    int hurts = 0;
    void OnHurt(Object* /*sender*/, const HurtBoxEventArgs* /*args*/) { ++hurts; }
};

class RocketProjectileTest : public ::testing::Test {
protected:
    CombatWorld combat;
    TestWorld& world = combat.world;
    // The pool has to come before the rocket, because MakeRocket adds a burst to it.
    PoolOfPFX& bursts = world.Create("bursts").AddComponent<PoolOfPFX>();
    RocketProjectile& rocket = MakeRocket();
    Enemy& first = MakeEnemy("first", {5.8f, 0.0f, 0.0f});
    Enemy& second = MakeEnemy("second", {8.8f, 0.0f, 0.0f});
    HurtCounter firstHurts;
    HurtCounter secondHurts;

    RocketProjectile& MakeRocket() {
        RocketProjectile& made =
            combat.MakeProjectile<RocketProjectile>("rocket", ProjectileType_t::Player, nullptr, false);
        // This is the second box on the object. GetComponent returns the first one, the flight
        // collider, and the tests rely on that to tell the two apart.
        BoxCollider2D& damage = made.gameObject().AddComponent<BoxCollider2D>();
        damage.size = {5.0f, 5.0f};
        made.damageBox = &damage;
        made.hitPoints = 3;
        GameObject& burst = world.Create("burst", &bursts.gameObject());
        burst.AddComponent<ParticleSystem>();
        bursts.pfx.push_back(&burst.AddComponent<PFX>());
        made.hitPfx = &bursts;
        return made;
    }

    // An enemy that stays where it is spawned and never fires.
    Enemy& MakeEnemy(const std::string& name, Vector3 position) {
        Enemy& enemy = combat.MakeActor<Enemy>(name);
        // Ten points outlast a hit of 3, so an enemy survives and its remaining health shows what
        // it took.
        enemy.gameObject().AddComponent<Health>().healthPoints = 10;
        enemy.hurtbox = &AddHurtbox(world, enemy.gameObject(), ProjectileType_t::Player);
        enemy.transform().SetPosition(position);
        // The radius equals the distance from the origin at which the enemy already stands,
        // leaving it no way to go. The delay of 100 s is far longer than the tests run.
        enemy.SetAreaRadius(position.Magnitude());
        enemy.aggressiveDelay = 100.0f;
        return enemy;
    }

    void SetUp() override {
        world.Step(2);
        rocket.DeActivate();
        for (Enemy* enemy : {&first, &second}) enemy->Spawn(enemy->transform().position());
        first.hurtbox->OnHurt.Subscribe<&HurtCounter::OnHurt>(&firstHurts);
        second.hurtbox->OnHurt.Subscribe<&HurtCounter::OnHurt>(&secondHurts);
        world.Step();
    }

    void Launch(Vector3 position, float speed) {
        rocket.movementVector = {1.0f, 0.0f};
        rocket.movementSpeed = speed;
        rocket.Activate(position, {});
    }

    // The condition is checked after each step, so the smallest result is 1, even if it already
    // held before the call. The default limit of 240 frames is about 4 s. Running into it returns
    // -1, which the callers reject by asking for more than 0.
    [[nodiscard]] int FramesUntil(const std::function<bool()>& condition, int limit = 240) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step();
            if (condition()) return frame;
        }
        return -1;
    }
};

TEST_F(RocketProjectileTest, ReachingAnEnemySwitchesToTheDamageBoxAndLingersOneTenthOfASecond) {
    Launch({0.0f, 0.0f, 0.0f}, 12.0f);
    EXPECT_FALSE(rocket.CanDoDamage());
    EXPECT_FALSE(rocket.damageBox->enabled);

    // At 12 units per second the rocket moves 0.2 per frame and gets to the first enemy, at x =
    // 5.8, in under half a second.
    ASSERT_GT(FramesUntil([&] { return firstHurts.hurts > 0; }), 0);
    EXPECT_TRUE(rocket.IsActive());
    EXPECT_TRUE(rocket.CanDoDamage());
    EXPECT_TRUE(rocket.damageBox->enabled);
    EXPECT_FALSE(rocket.gameObject().GetComponent<BoxCollider2D>()->enabled);
    // The burst belongs to the end of the linger and not to the contact.
    EXPECT_FALSE(bursts.pfx[0]->IsActive());

    // The second enemy's contact comes while lingering and must not restart the timer.
    const int lingerFrames = FramesUntil([&] { return !rocket.IsActive(); });
    // A tenth of a second is six frames; a seventh is allowed for rounding in the summed frame
    // times.
    EXPECT_GE(lingerFrames, 6);
    EXPECT_LE(lingerFrames, 7);
    EXPECT_EQ(secondHurts.hurts, 1);
    // One hit of 3 points leaves 7 of 10. The first enemy may be touched by both colliders in
    // turn, so its health is checked as at most 7.
    EXPECT_EQ(second.gameObject().GetComponent<Health>()->CurrentHealth(), 7);
    EXPECT_LE(first.gameObject().GetComponent<Health>()->CurrentHealth(), 7);
    EXPECT_TRUE(bursts.pfx[0]->IsActive());
    EXPECT_FALSE(rocket.CanDoDamage());
}

TEST_F(RocketProjectileTest, LeavingTheArenaAlsoLingersAndThenGoesWithFullEffects) {
    // One unit per frame puts the rocket at 40.5 after the first step. It keeps flying while it
    // lingers, hence the final x beyond 44. Unlike a plain shot leaving the arena, it also
    // vibrates.
    Launch({39.5f, 5.0f, 0.0f}, 60.0f);
    // Out in the first frame; 0.1 s later it goes.
    const int frames = FramesUntil([&] { return !rocket.IsActive(); });
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_GT(rocket.transform().position().x, 44.0f);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{50}));
    EXPECT_TRUE(bursts.pfx[0]->IsActive());
}

TEST_F(RocketProjectileTest, ShootsDownEnemyShotsLikeAnyProjectile) {
    Projectile& enemyShot = combat.MakeProjectile("enemyShot", ProjectileType_t::Enemy, nullptr, true);
    world.Step(2);
    enemyShot.movementVector = {0.0f, 0.0f};
    enemyShot.Activate({2.0f, 3.0f, 0.0f}, {});
    rocket.movementVector = {0.0f, 1.0f};
    rocket.movementSpeed = 12.0f;
    rocket.Activate({2.0f, 0.0f, 0.0f}, {});
    // The shot hangs 3 units above, a quarter of a second away. The rocket must outlast this
    // contact, because a shot starts the same linger as an enemy does, and then be gone within 10
    // frames.
    ASSERT_GT(FramesUntil([&] { return !enemyShot.IsActive(); }, 60), 0);
    EXPECT_TRUE(rocket.IsActive());
    EXPECT_EQ(combat.SoundCount("projectileHit"), 1);
    EXPECT_GT(FramesUntil([&] { return !rocket.IsActive(); }, 10), 0);
}

TEST_F(RocketProjectileTest, ReusedRocketStartsScanningAgain) {
    Launch({0.0f, 0.0f, 0.0f}, 12.0f);
    ASSERT_GT(FramesUntil([&] { return !rocket.IsActive(); }), 0);
    // The second launch stands still at y = -6, away from both enemies, so nothing can set it off.
    Launch({0.0f, -6.0f, 0.0f}, 0.0f);
    EXPECT_FALSE(rocket.CanDoDamage());
    EXPECT_FALSE(rocket.damageBox->enabled);
    EXPECT_TRUE(rocket.gameObject().GetComponent<BoxCollider2D>()->enabled);
    // Half a second is five times the linger. A timer or a triggered state left from the first
    // flight would have removed the rocket by now.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(rocket.IsActive());
}

}  // namespace
}  // namespace twintilt::testing
