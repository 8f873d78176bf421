/*
 * Checks the pieces of combat one at a time: shooting and its cooldown, actor activation and
 * death, health arithmetic, and projectiles meeting hurtboxes. A world is built first and stepped
 * so that the new components start, and after that a test either calls a component directly or
 * lets frames run. Small recorder objects subscribe to the events and note what a handler sees at
 * that moment, because the order of state change and report cannot be read from the final state.
 * Shots come from small pools, so the tests can tell which member was launched and which stayed
 * free.
 */
#include <gtest/gtest.h>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/ShootingActor.h"
#include "effects/Gib.h"
#include "support/CombatRig.h"

namespace twintilt::testing {
namespace {

// Opens the protected shot state to the assertions.
class ProbeShooter : public ShootingActor {
public:
    [[nodiscard]] float Cooldown() const { return currentShotCooldown; }
    void SetActiveFlag(bool value) { isActive = value; }
    // Counts how often this shooter is subscribed to its own animation's completion event. The
    // handler is named through ProbeShooter because a protected member can be addressed only
    // through the derived class, while the instance is passed as the ShootingActor base.
    [[nodiscard]] int ShotHandlers() {
        ShootingActor* self = this;
        return animation->state().Complete.CountSubscriptions<&ProbeShooter::ShotAnimComplete>(self);
    }
    [[nodiscard]] std::string_view Clip() const { return animation->AnimationName(); }
};

// Keeps a copy of the arguments, so a test can read them after the event call has returned.
struct ShotRecorder : Object {
    int shots = 0;
    ShootingEventArgs last;
    void OnShot(Object* /*sender*/, const ShootingEventArgs* args) {
        ++shots;
        last = *args;
    }
};

// Samples the actor's active flag inside the handler, which is what shows whether hiding happens
// before the report. The flag starts as true, so a handler that never ran cannot pass for one that
// saw an inactive actor.
struct KillRecorder : Object {
    int kills = 0;
    bool actorWasActive = true;
    Actor* actor = nullptr;
    void OnKill(Object* /*sender*/, const KillEventArgs* args) {
        ++kills;
        actor = args->actor;
        actorWasActive = args->actor->IsActive();
    }
};

class ShootingActorTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it, in declaration
    // order.
    CombatWorld combat;
    ProbeShooter& shooter = combat.MakeActor<ProbeShooter>("shooter");
    PoolOfSprites& pool = combat.MakePool("shots", ProjectileType_t::Enemy, 2, false);
    ShotRecorder recorder;

    void SetUp() override {
        shooter.projectilePool = &pool;
        shooter.projectileSpeed = 10.0f;
        shooter.shootSFX = "shoot";
        shooter.projectileShootingPosition =
            &combat.world.Create("muzzle", &shooter.gameObject()).transform();
        // With the shooter at (2, 3), this local offset puts the muzzle at (3, 3.5) in the world,
        // the point the launch test expects.
        shooter.projectileShootingPosition->localPosition = {1.0f, 0.5f, 0.0f};
        shooter.transform().SetPosition({2.0f, 3.0f, 0.0f});
        shooter.OnShot.Subscribe<&ShotRecorder::OnShot>(&recorder);
        // Creation, then the gib pieces the actor made get their own.
        combat.world.Step(2);
        // Actors are inactive after creation and an inactive shooter refuses to fire, so every
        // test of this fixture depends on this call.
        shooter.Activate();
    }

    // The index is not checked; the pool holds two members, so 0 and 1 are valid. The cast relies
    // on the pool having been filled with projectiles.
    [[nodiscard]] Projectile& Member(int index) const {
        return *static_cast<Projectile*>(pool.pooledSprites[static_cast<std::size_t>(index)]);
    }
};

TEST_F(ShootingActorTest, ShotLaunchesTheFirstFreeProjectileFromTheMuzzle) {
    shooter.Shoot(90.0f);

    Projectile& shot = Member(0);
    EXPECT_TRUE(shot.IsActive());
    EXPECT_FALSE(Member(1).IsActive());
    // 90 degrees becomes the direction (cos 90, sin 90) = (0, 1). The cosine is not exactly zero
    // in floating point, hence the tolerance.
    EXPECT_NEAR(shot.movementVector.x, 0.0f, 1e-6f);
    EXPECT_NEAR(shot.movementVector.y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(shot.movementSpeed, 10.0f);
    EXPECT_NEAR(shot.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(shot.transform().position().y, 3.5f, 1e-5f);
    EXPECT_NEAR(shot.transform().eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(shot.CanDoDamage());
    EXPECT_EQ(shooter.Clip(), "shot");
    EXPECT_EQ(combat.SoundCount("shoot"), 1);
    ASSERT_EQ(recorder.shots, 1);
    EXPECT_EQ(recorder.last.projectile, &shot);
    EXPECT_NEAR(recorder.last.shootingPosition.y, 3.5f, 1e-5f);
    // No frame has run since the shot, so the whole cooldown is still left.
    EXPECT_FLOAT_EQ(shooter.Cooldown(), 0.125f);
}

// Runs one refusal reason per fresh world, so nothing left by one case can cause the refusal in
// the next. A refused shot must leave no trace: no launch, event, sound, cooldown or animation
// handler.
TEST(ShootingActorRefusalTest, RefusedShotsChangeNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(ProbeShooter&, PoolOfSprites&);
    };
    const Case cases[] = {
        {"locked", [](ProbeShooter& s, PoolOfSprites&) { s.LockShooting(); }},
        {"inactive", [](ProbeShooter& s, PoolOfSprites&) { s.Deactivate(); }},
        {"pool exhausted",
         [](ProbeShooter&, PoolOfSprites& p) {
             for (PooledSprite* member : p.pooledSprites) member->Activate({}, {});
         }},
        {"no pool", [](ProbeShooter& s, PoolOfSprites&) { s.projectilePool = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld fresh;
        ProbeShooter& s = fresh.MakeActor<ProbeShooter>("shooter");
        // One member is enough: activating it exhausts the pool.
        PoolOfSprites& p = fresh.MakePool("shots", ProjectileType_t::Enemy, 1, false);
        s.projectilePool = &p;
        s.shootSFX = "shoot";
        ShotRecorder shots;
        s.OnShot.Subscribe<&ShotRecorder::OnShot>(&shots);
        fresh.world.Step();
        s.Activate();
        s.SetIdle();
        // Runs after activation, so the condition set here is the one thing that stands in the way
        // of the shot.
        c.prepare(s, p);
        // The exhausted case has already activated the member, so the result is compared with the
        // state before the shot instead of with a fixed false.
        const bool memberWasActive = p.pooledSprites[0]->IsActive();

        s.Shoot(0.0f);

        EXPECT_EQ(p.pooledSprites[0]->IsActive(), memberWasActive);
        EXPECT_EQ(shots.shots, 0);
        EXPECT_EQ(fresh.SoundCount("shoot"), 0);
        EXPECT_FLOAT_EQ(s.Cooldown(), 0.0f);
        EXPECT_EQ(s.ShotHandlers(), 0);
    }
}

TEST_F(ShootingActorTest, CooldownBlocksForSevenFramesAndRunsOnlyWhileActive) {
    shooter.Shoot(0.0f);
    shooter.Shoot(0.0f);
    EXPECT_EQ(recorder.shots, 1);
    // The second member is still free, so it was the cooldown that refused the second shot and not
    // an empty pool.
    EXPECT_FALSE(Member(1).IsActive());

    // At 60 frames a second 0.125 s lasts 7.5 frames: after seven frames about 0.008 s remain, and
    // the eighth takes the value below zero.
    combat.world.Step(7);
    EXPECT_GT(shooter.Cooldown(), 0.0f);
    EXPECT_FALSE(shooter.CanShoot());
    combat.world.Step();
    EXPECT_LE(shooter.Cooldown(), 0.0f);
    EXPECT_TRUE(shooter.CanShoot());

    shooter.Shoot(0.0f);
    // Clears the flag alone. Deactivate would also hide the object, and the test could then not
    // tell which of the two stops the countdown. Ten frames would be enough to use up the cooldown
    // if it still ran.
    shooter.SetActiveFlag(false);
    combat.world.Step(10);
    EXPECT_FLOAT_EQ(shooter.Cooldown(), 0.125f);
}

TEST_F(ShootingActorTest, FirstAnimationCompletionReturnsToIdleAndTheHandlerIsNeverDoubled) {
    shooter.Shoot(0.0f);
    // Eight frames let the cooldown expire, so the next shot is accepted. It must leave one
    // subscription, not a second one on top of the first.
    combat.world.Step(8);
    shooter.Shoot(0.0f);
    EXPECT_EQ(shooter.ShotHandlers(), 1);
    combat.world.StepSeconds(0.25f);
    EXPECT_EQ(shooter.Clip(), "idle");
    EXPECT_EQ(shooter.ShotHandlers(), 0);
}

TEST_F(ShootingActorTest, NegativeSpeedFliesAgainstTheShootingAngle) {
    shooter.projectileSpeed = -10.0f;
    shooter.Shoot(0.0f);
    // Read before a frame runs, so this is the muzzle position, x = 3. Half a second at -10 units
    // per second then ends near x = -2.
    const float startX = Member(0).transform().position().x;
    combat.world.StepSeconds(0.5f);
    EXPECT_NEAR(Member(0).transform().position().x, startX - 5.0f, 0.05f);
}

TEST_F(ShootingActorTest, KKeyKillsActiveShootersOnlyInDevelopmentBuilds) {
    // Never activated, so the key must pass it by; a kill count of 1 below proves that it did.
    ProbeShooter& other = combat.MakeActor<ProbeShooter>("other");
    KillRecorder kills;
    shooter.OnKill.Subscribe<&KillRecorder::OnKill>(&kills);
    other.OnKill.Subscribe<&KillRecorder::OnKill>(&kills);
    combat.world.Step();

    combat.world.engine.SetDevelopmentBuild(false);
    combat.world.Key(KeyCode::K, true);
    combat.world.Step();
    // The key is released for a frame so that the later press is a new one and not the same key
    // still held.
    combat.world.Key(KeyCode::K, false);
    combat.world.Step();
    EXPECT_EQ(kills.kills, 0);
    EXPECT_TRUE(shooter.IsActive());

    combat.world.engine.SetDevelopmentBuild(true);
    combat.world.Key(KeyCode::K, true);
    combat.world.Step();
    EXPECT_EQ(kills.kills, 1);
    EXPECT_EQ(kills.actor, &shooter);
    EXPECT_FALSE(shooter.IsActive());
}

TEST_F(ShootingActorTest, KillShowsGibsHidesAndThenReportsAnInactiveActor) {
    KillRecorder kills;
    shooter.OnKill.Subscribe<&KillRecorder::OnKill>(&kills);
    // Leaves a completion handler subscribed, so the test can see that the kill removes it.
    shooter.Shoot(0.0f);

    shooter.Kill();

    EXPECT_EQ(kills.kills, 1);
    EXPECT_FALSE(kills.actorWasActive);
    EXPECT_FALSE(shooter.gameObject().activeSelf());
    EXPECT_EQ(shooter.ShotHandlers(), 0);
    ASSERT_EQ(combat.gibs->transform().ChildCount(), 3);
    for (Transform* gib : combat.gibs->transform().Children()) {
        const Gib* piece = gib->Owner().GetComponent<Gib>();
        ASSERT_NE(piece->meshRenderer, nullptr);
        EXPECT_TRUE(piece->meshRenderer->enabled);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(gib->Owner().GetComponent<Sprite>()->CurrentFrame().rfind("gib_", 0), 0u);
    }
}

TEST(ActorTest, CreatedHiddenAndAnimatesOnlyWhileActive) {
    CombatWorld combat;
    ProbeShooter& actor = combat.MakeActor<ProbeShooter>("actor");
    combat.world.Step();
    EXPECT_FALSE(actor.gameObject().activeSelf());
    EXPECT_FALSE(actor.IsActive());

    // Without activation the request for the idle clip is ignored and no clip name is set.
    actor.SetIdle();
    EXPECT_EQ(actor.Clip(), "");

    actor.Activate();
    EXPECT_TRUE(actor.gameObject().activeSelf());
    EXPECT_TRUE(actor.gameObject().GetComponent<Renderer>()->enabled);
    actor.PlayAnimation("block", false);
    EXPECT_EQ(actor.Clip(), "block");
    EXPECT_FALSE(actor.gameObject().GetComponent<SkeletonAnimation>()->loop);
    // Idle must switch looping back on, since the block clip before it was played without it.
    actor.SetIdle();
    EXPECT_TRUE(actor.gameObject().GetComponent<SkeletonAnimation>()->loop);

    actor.Deactivate();
    EXPECT_FALSE(actor.gameObject().activeSelf());
    EXPECT_FALSE(actor.gameObject().GetComponent<Renderer>()->enabled);
}

TEST(ActorTest, KillOfAnInactiveActorStillReports) {
    CombatWorld combat;
    ProbeShooter& actor = combat.MakeActor<ProbeShooter>("actor");
    KillRecorder kills;
    actor.OnKill.Subscribe<&KillRecorder::OnKill>(&kills);
    combat.world.Step();
    // The actor was never active, yet OnKill is raised, so handlers cannot assume that the actor
    // was in play.
    actor.Kill();
    EXPECT_EQ(kills.kills, 1);
}

TEST(HealthTest, HasNoBoundsAndIgnoresDamageWhileInvincible) {
    CombatWorld combat;
    Health& health = combat.world.Create("health").AddComponent<Health>();
    EXPECT_EQ(health.CurrentHealth(), 0);
    EXPECT_TRUE(health.IsDead());

    // Replenishing from 0 gives 3. Adding 2 then reaches 5, so the replenished amount is not an
    // upper limit.
    health.ReplenishHealth();
    health.AddHealth(2);
    EXPECT_EQ(health.CurrentHealth(), 5);

    health.isInvincible = true;
    health.DiminishHealth(1);
    EXPECT_EQ(health.CurrentHealth(), 5);

    health.isInvincible = false;
    health.DiminishHealth(5);
    EXPECT_TRUE(health.IsDead());
    // Damage goes on below zero, so being dead means zero or less and not exactly zero.
    health.DiminishHealth(2);
    EXPECT_EQ(health.CurrentHealth(), -2);
    EXPECT_TRUE(health.IsDead());
}

struct HurtRecorder : Object {
    int hurts = 0;
    bool projectileWasFlying = false;
    void OnHurt(Object* /*sender*/, const HurtBoxEventArgs* args) {
        ++hurts;
        // Read during the event: the projectile must still be active here, as the box consumes it
        // only after reporting the hit.
        projectileWasFlying = args->projectile->IsActive();
    }
};

class HurtboxTest : public ::testing::Test {
protected:
    CombatWorld combat;
    Hurtbox& hurtbox = MakeHurtbox();
    Projectile& enemyShot = combat.MakeProjectile("enemyShot", ProjectileType_t::Enemy, nullptr, false);
    Projectile& playerShot = combat.MakeProjectile("playerShot", ProjectileType_t::Player, nullptr, false);
    HurtRecorder recorder;

    // Called from a member initialiser, so it may use only combat, which is declared before the
    // box.
    Hurtbox& MakeHurtbox() {
        GameObject& object = combat.world.Create("hurtbox");
        object.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
        Hurtbox& box = object.AddComponent<Hurtbox>();
        box.hurtByType = ProjectileType_t::Enemy;
        return box;
    }

    void SetUp() override {
        combat.world.Step();
        enemyShot.DeActivate();
        playerShot.DeActivate();
        hurtbox.OnHurt.Subscribe<&HurtRecorder::OnHurt>(&recorder);
    }

    // Flies the shot into the box from the left at 6 units per second.
    void FlyIn(Projectile& shot) {
        shot.movementVector = {1.0f, 0.0f};
        shot.movementSpeed = 6.0f;
        shot.Activate({-2.0f, 0.0f, 0.0f}, {});
        // Half a second at 6 units per second covers 3 units, from x = -2 to about 1. The box ends
        // at x = 0.5, so a shot that is not consumed comes out on the far side.
        combat.world.StepSeconds(0.5f);
    }
};

TEST_F(HurtboxTest, MatchingProjectileIsReportedThenConsumed) {
    EXPECT_EQ(hurtbox.gameObject().layer(), combat.world.scene.layers().NameToLayer("Hurtbox"));
    EXPECT_EQ(enemyShot.gameObject().layer(), combat.world.scene.layers().NameToLayer("Hitbox"));
    hurtbox.Activate();
    FlyIn(enemyShot);
    EXPECT_EQ(recorder.hurts, 1);
    EXPECT_TRUE(recorder.projectileWasFlying);
    EXPECT_FALSE(enemyShot.IsActive());
    EXPECT_FALSE(enemyShot.CanDoDamage());
}

TEST_F(HurtboxTest, ConsumesEvenWithoutHandlers) {
    // With no subscriber left, the shot must still disappear: consuming it is the box's job and
    // not the handler's.
    hurtbox.OnHurt.Unsubscribe<&HurtRecorder::OnHurt>(&recorder);
    hurtbox.Activate();
    FlyIn(enemyShot);
    EXPECT_FALSE(enemyShot.IsActive());
}

TEST_F(HurtboxTest, WrongTypeAndInactiveBoxLetProjectilesThrough) {
    hurtbox.Activate();
    FlyIn(playerShot);
    EXPECT_EQ(recorder.hurts, 0);
    EXPECT_TRUE(playerShot.IsActive());
    EXPECT_GT(playerShot.transform().position().x, 0.5f);

    // Switching the box off disables its collider too, so even a projectile of the matching type
    // flies through.
    hurtbox.DeActivate();
    EXPECT_FALSE(hurtbox.Box()->enabled);
    FlyIn(enemyShot);
    EXPECT_EQ(recorder.hurts, 0);
    EXPECT_TRUE(enemyShot.IsActive());
}

TEST_F(HurtboxTest, ShotConsumedByOneBoxHurtsNoOverlappingOther) {
    GameObject& otherObject = combat.world.Create("otherHurtbox");
    otherObject.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    Hurtbox& other = otherObject.AddComponent<Hurtbox>();
    other.hurtByType = ProjectileType_t::Enemy;
    HurtRecorder otherRecorder;
    other.OnHurt.Subscribe<&HurtRecorder::OnHurt>(&otherRecorder);
    combat.world.Step();
    hurtbox.Activate();
    other.Activate();

    FlyIn(enemyShot);

    // Both boxes lie in the same place and accept the same type. Which one reacts first does not
    // matter, so the sum is checked: the first hit consumes the shot before the other box can
    // count it.
    EXPECT_EQ(recorder.hurts + otherRecorder.hurts, 1);
    EXPECT_FALSE(enemyShot.IsActive());
}

}  // namespace
}  // namespace twintilt::testing
