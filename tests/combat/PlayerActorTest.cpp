/*
 * Drives player shooters through whole frames of a small simulated world and checks what they
 * leave behind: shots, sounds, vibrations, camera shake, the weapon gauge and sign. The magazine
 * test stands alone and needs no world. The other tests share a fixture that builds a combat
 * world, then the rig, then a weapon, and starts a session before the test body runs. From there a
 * test changes a shooter, steps time forward and reads the result, so most expected values depend
 * on how much time has passed. Sessions run at about 60 frames per second.
 */
#include <gtest/gtest.h>

#include "combat/Weapon.h"
#include "combat/WeaponMagazine.h"
#include "platform/Shader.h"
#include "support/PlayerRig.h"

namespace twintilt::testing {
namespace {

// The null check runs inside the handler, so a block raised without arguments fails the test even
// when the count is right.
struct BlockRecorder : Object {
    int blocks = 0;
    void OnBlock(Object* /*sender*/, const BlockEventArgs* args) {
        EXPECT_NE(args, nullptr);
        ++blocks;
    }
};

// Time is spent in two equal halves, so the result also proves that calls add up: 5 s less 2.25 s
// twice leaves 0.5 s, a fraction of 0.1. The other rows cover the edges. Overspending (5.01 of 5)
// stops at 0, negative use stops at 1, and a zero or negative total gives 0 with no ammo instead
// of a division by zero.
TEST(WeaponMagazineTest, TimeLeftAsAFraction) {
    struct Case {
        float total;
        float used;
        float percentage;
        bool hasAmmo;
    };
    const Case cases[] = {{5.0f, 4.5f, 0.1f, true},  {5.0f, 5.01f, 0.0f, false}, {5.0f, 0.0f, 1.0f, true},
                          {5.0f, -2.0f, 1.0f, true}, {-3.0f, 0.0f, 0.0f, false}, {0.0f, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << " - " << c.used);
        WeaponMagazine magazine(c.total);
        magazine.UpdateTime(c.used * 0.5f);
        magazine.UpdateTime(c.used * 0.5f);
        EXPECT_NEAR(magazine.AmmoPercentage(), c.percentage, 1e-5f);
        EXPECT_EQ(magazine.HasAmmoLeft(), c.hasAmmo);
    }
}

// The members are initialised in the order they are declared, and that order matters: the rig is
// built on the combat world, and MakeWeapon uses both combat and world. Moving weapon above them
// would use objects that do not exist yet.
class PlayerActorTest : public ::testing::Test {
protected:
    CombatWorld combat;
    TestWorld& world = combat.world;
    PlayerRig rig{combat};
    Weapon& weapon = MakeWeapon("rapid", 3);

    // The icon name equals the weapon name, which lets a test tell from the display which weapon
    // is shown. The shots go into a pool of their own, and zero shots is a valid size. Tests that
    // call this after SetUp step two frames before the weapon is used.
    Weapon& MakeWeapon(const std::string& name, int shots) {
        Weapon& w = world.Create(name).AddComponent<Weapon>();
        w.projectiles = &combat.MakePool(name + "_shots", ProjectileType_t::Player, shots, false);
        w.icon = name;
        w.sfxGroup = "weaponShot";
        w.cooldown = 0.05f;
        w.weaponTime = 6.0f;
        w.speed = 20.0f;
        return w;
    }

    void SetUp() override {
        // The new objects get their first frames before the session starts; the rig is wired
        // during them.
        world.Step(2);
        rig.StartSession();
        world.Step();
    }

    // The cast is unchecked, so the pool must hold projectiles and the index must lie inside it.
    [[nodiscard]] static Projectile& Member(PoolOfSprites& pool, int index) {
        return *static_cast<Projectile*>(pool.pooledSprites[static_cast<std::size_t>(index)]);
    }

    // The fallback of -1 lies outside the 0 to 1 range of a gauge, so a property that was not
    // written cannot pass for an empty or a full one.
    [[nodiscard]] float GaugeCutoff(const PlayerActor& shooter) const {
        return shooter.weaponUI->gaugeRenderer->PropertyBlockRef().GetFloat(Shader::PropertyToID("_Cutoff"),
                                                                            -1.0f);
    }

    // The shot starts 3 units to the right and flies left at 8 units per second, so it needs at
    // most 0.375 s, or 23 frames, to reach the shooter's centre. The 60 frame loops in the callers
    // leave ample room. Each call makes a new projectile and also advances the world by two
    // frames.
    Projectile& LaunchEnemyShotAt(PlayerActor& shooter) {
        Projectile& shot = combat.MakeProjectile("enemyShot", ProjectileType_t::Enemy, nullptr, true);
        world.Step(2);
        const Vector3 at = shooter.transform().position();
        shot.movementVector = {-1.0f, 0.0f};
        shot.movementSpeed = 8.0f;
        shot.Activate({at.x + 3.0f, at.y, 0.0f}, {});
        return shot;
    }
};

TEST_F(PlayerActorTest, OwnShotsAreTintedMirroredOnTheLeftAndCreditedToTheShooter) {
    rig.left.Shoot(0.0f);
    rig.right.Shoot(0.0f);
    Projectile& leftShot = Member(*rig.left.projectilePool, 0);
    Projectile& rightShot = Member(*rig.right.projectilePool, 0);

    EXPECT_FLOAT_EQ(leftShot.movementSpeed, -12.0f);
    EXPECT_LT(leftShot.Sprite()->scale.x, 0.0f);
    EXPECT_GT(rightShot.Sprite()->scale.x, 0.0f);
    EXPECT_EQ(leftShot.actor, &rig.left);
    EXPECT_EQ(rightShot.actor, &rig.right);
    EXPECT_FLOAT_EQ(leftShot.glow->color.g, 1.0f);
    EXPECT_FLOAT_EQ(leftShot.glow->color.r, 0.0f);
    EXPECT_EQ(combat.SoundCount("shoot"), 2);

    // Mirroring follows the side of each new shot, whatever the member showed before.
    world.StepSeconds(3.0f);
    // Just the position changes here. The shooter's own speed stays positive, so a mirrored sprite
    // shows that mirroring depends on the side where the shooter stands.
    rig.right.transform().SetPosition({-1.0f, 0.0f, 0.0f});
    rig.right.Shoot(0.0f);
    EXPECT_LT(Member(*rig.right.projectilePool, 0).Sprite()->scale.x, 0.0f);
}

// The size of the speed comes from the weapon and its sign from the shooter's own projectile
// speed: a weapon speed of 20 becomes -20 on the left. The weapon's sound group replaces the
// default "shoot" sound, and the shooter's own pool stays unused.
TEST_F(PlayerActorTest, WeaponShotsTakeTheShootersSideCooldownAndSound) {
    Weapon& second = MakeWeapon("lance", 3);
    world.Step(2);
    rig.left.SetWeapon(&weapon);
    rig.right.SetWeapon(&second);
    rig.left.Shoot(0.0f);
    rig.right.Shoot(0.0f);

    EXPECT_FLOAT_EQ(Member(*weapon.projectiles, 0).movementSpeed, -20.0f);
    EXPECT_FLOAT_EQ(Member(*second.projectiles, 0).movementSpeed, 20.0f);
    EXPECT_FALSE(Member(*rig.left.projectilePool, 0).IsActive());
    EXPECT_EQ(combat.SoundCount("weaponShot"), 2);
    EXPECT_EQ(combat.SoundCount("shoot"), 0);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{100, 100}));
    EXPECT_EQ(rig.camShake.currentShake.priority, 2);

    // 0.05 s cooldown: three frames.
    world.Step(2);
    EXPECT_FALSE(rig.left.CanShoot());
    world.Step();
    EXPECT_TRUE(rig.left.CanShoot());
}

TEST_F(PlayerActorTest, ZeroOwnSpeedCountsAsPositive) {
    // Zero has no sign to pass on to the weapon's speed. The left shooter would normally turn 20
    // into -20, but here the shot keeps +20.
    rig.left.projectileSpeed = 0.0f;
    rig.left.SetWeapon(&weapon);
    rig.left.Shoot(0.0f);
    EXPECT_FLOAT_EQ(Member(*weapon.projectiles, 0).movementSpeed, 20.0f);
}

// Shake and vibration do not depend on getting a shot from the pool, while sound and cooldown do.
// With nothing fired, the shooter can try again at once, and it does not fall back to its own
// projectiles.
TEST_F(PlayerActorTest, ExhaustedWeaponPoolStillShakesAndVibratesButFiresNothing) {
    Weapon& empty = MakeWeapon("empty", 0);
    world.Step(2);
    rig.right.SetWeapon(&empty);
    rig.right.Shoot(0.0f);

    EXPECT_EQ(world.device.vibrations, (std::vector<int>{100}));
    EXPECT_TRUE(rig.camShake.currentShake.IsBouncing());
    EXPECT_TRUE(rig.right.CanShoot());
    EXPECT_EQ(combat.SoundCount("weaponShot"), 0);
    EXPECT_FALSE(Member(*rig.right.projectilePool, 0).IsActive());
}

// The countdown starts when the gauge has finished filling, somewhere between 0.2 s and 0.45 s
// after the pickup, so the player loses no weapon time to the animation.
TEST_F(PlayerActorTest, WeaponTimeWaitsForTheDisplayThenRunsOut) {
    weapon.weaponTime = 10.0f;
    rig.right.SetWeapon(&weapon);
    EXPECT_TRUE(rig.right.weaponUI->IsFilling());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(rig.right.weaponUI->IsFilling());
    world.StepSeconds(0.25f);
    EXPECT_FALSE(rig.right.weaponUI->IsFilling());
    EXPECT_NEAR(GaugeCutoff(rig.right), 1.0f, 0.01f);

    // This point is 5.4 s after the pickup. With about 0.4 s of that spent filling, 5 of the 10
    // seconds are used, hence a cutoff of 0.5.
    world.StepSeconds(4.95f);
    EXPECT_NEAR(GaugeCutoff(rig.right), 0.5f, 0.01f);
    EXPECT_EQ(rig.right.weapon, &weapon);

    world.StepSeconds(5.1f);
    EXPECT_EQ(rig.right.weapon, nullptr);
    EXPECT_FALSE(rig.right.weaponUI->gaugeRenderer->enabled);
    // The gauge goes off together with the weapon, but the icon changes to "none" a little later,
    // once the display has had time to close.
    world.StepSeconds(0.4f);
    EXPECT_EQ(rig.right.weaponUI->icon->CurrentFrame(), "none");
    // Without a weapon the shooter draws from its own pool again.
    rig.right.Shoot(0.0f);
    EXPECT_TRUE(Member(*rig.right.projectilePool, 0).IsActive());
}

// A null weapon is accepted and shows no sign. When one weapon replaces another, the icon changes
// at once and the time starts from the new weapon's full amount.
TEST_F(PlayerActorTest, NewWeaponReplacesTheCarriedOneWithAFullMagazine) {
    rig.right.SetWeapon(nullptr);
    EXPECT_EQ(rig.right.weapon, nullptr);
    EXPECT_FALSE(rig.right.weaponSign->activeSelf());

    Weapon& second = MakeWeapon("lance", 1);
    second.weaponTime = 4.0f;
    world.Step(2);
    rig.right.SetWeapon(&weapon);
    world.StepSeconds(3.0f);
    rig.right.SetWeapon(&second);
    EXPECT_EQ(rig.right.weapon, &second);
    EXPECT_EQ(rig.right.weaponUI->icon->CurrentFrame(), "lance");
    // About 0.4 s of filling and 2 s of use leave 2 of 4 seconds, so 0.5. Had the time spent on
    // the first weapon carried over, the gauge would be empty by now.
    world.StepSeconds(2.4f);
    EXPECT_NEAR(GaugeCutoff(rig.right), 0.5f, 0.01f);
}

// The sign grows from zero, holds at full size and shrinks away. Measured from the pickup it is at
// full size at 0.5 s and 0.9 s, still active at 1.4 s and gone by 1.55 s.
TEST_F(PlayerActorTest, WeaponSignPopsStaysAndShrinksAway) {
    GameObject& sign = *rig.right.weaponSign;
    rig.right.SetWeapon(&weapon);
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_FLOAT_EQ(sign.transform().localScale.x, 0.0f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(sign.transform().localScale.x, 1.0f, 1e-4f);
    world.StepSeconds(0.4f);
    EXPECT_NEAR(sign.transform().localScale.y, 1.0f, 1e-4f);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(sign.activeSelf());
    world.StepSeconds(0.15f);
    EXPECT_FALSE(sign.activeSelf());

    // A new weapon while the sign shrinks starts over from nothing.
    rig.right.SetWeapon(&weapon);
    world.StepSeconds(1.2f);
    rig.right.SetWeapon(&weapon);
    EXPECT_TRUE(sign.activeSelf());
    // The interrupted run would have ended about 0.35 s after the second pickup. A sign still
    // active at 1.4 s shows that the old run no longer acts on it.
    world.StepSeconds(1.4f);
    EXPECT_TRUE(sign.activeSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(sign.activeSelf());
}

TEST_F(PlayerActorTest, BodyBlocksEnemyShotsAndLocksUntilBlockCompletes) {
    BlockRecorder blocks;
    rig.right.OnBlock.Subscribe<&BlockRecorder::OnBlock>(&blocks);
    Projectile& shot = LaunchEnemyShotAt(rig.right);
    // The loop ends on the frame in which the shot disappears, so the checks below see the state
    // right after the block, before the lock has had time to run down.
    for (int frame = 0; frame < 60 && shot.IsActive(); ++frame) world.Step();

    EXPECT_FALSE(shot.IsActive());
    EXPECT_EQ(blocks.blocks, 1);
    EXPECT_EQ(combat.SoundCount("playerBlock"), 1);
    EXPECT_EQ(rig.right.gameObject().GetComponent<SkeletonAnimation>()->AnimationName(), "block");
    EXPECT_TRUE(rig.waves.waves[0].IsActive());
    EXPECT_EQ(rig.camShake.currentShake.bounces, 7);
    EXPECT_FALSE(rig.right.CanShoot());
    EXPECT_TRUE(rig.left.CanShoot());

    // A locked shooter ignores the call completely, and the lock ends between 0.4 s and 0.5 s
    // after the block, when the clip returns to "idle". The left shooter has its own lock and is
    // not affected.
    rig.right.Shoot(0.0f);
    EXPECT_FALSE(Member(*rig.right.projectilePool, 0).IsActive());
    world.StepSeconds(0.4f);
    EXPECT_FALSE(rig.right.CanShoot());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(rig.right.CanShoot());
    EXPECT_EQ(rig.right.gameObject().GetComponent<SkeletonAnimation>()->AnimationName(), "idle");
}

TEST_F(PlayerActorTest, SecondBlockRestartsTheLock) {
    Projectile& first = LaunchEnemyShotAt(rig.right);
    for (int frame = 0; frame < 60 && first.IsActive(); ++frame) world.Step();
    world.StepSeconds(0.3f);
    Projectile& second = LaunchEnemyShotAt(rig.right);
    for (int frame = 0; frame < 60 && second.IsActive(); ++frame) world.Step();
    // The second shot lands well over 0.3 s after the first, since its launch and flight take time
    // too. The first lock would have expired by this check, so a locked shooter can only be the
    // work of the second block.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(rig.right.CanShoot());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(rig.right.CanShoot());
}

TEST_F(PlayerActorTest, OwnSidesShotsPassThroughTheBody) {
    Projectile& shot = combat.MakeProjectile("friendly", ProjectileType_t::Player, nullptr, false);
    world.Step(2);
    shot.movementVector = {-1.0f, 0.0f};
    shot.movementSpeed = 8.0f;
    // In one second the shot travels 8 units from x = 7 to x = -1, crossing the right shooter on
    // the way. It must neither be used up nor cause a block.
    shot.Activate({7.0f, 0.0f, 0.0f}, {});
    world.StepSeconds(1.0f);
    EXPECT_TRUE(shot.IsActive());
    EXPECT_TRUE(rig.right.CanShoot());
}

TEST_F(PlayerActorTest, ActivationClearsKillsAndLockButKeepsTheWeapon) {
    rig.right.AddEnemyKilled();
    rig.right.AddEnemyKilled();
    EXPECT_EQ(rig.right.EnemiesKilled(), 2);
    rig.right.ClearEnemieKilled();
    EXPECT_EQ(rig.right.EnemiesKilled(), 0);

    rig.right.AddEnemyKilled();
    rig.right.SetWeapon(&weapon);
    rig.right.LockShooting();
    rig.right.Kill();
    // The kill count is already zero after Kill, before Activate is called, whereas the weapon
    // survives the death.
    EXPECT_EQ(rig.right.EnemiesKilled(), 0);
    EXPECT_EQ(rig.right.weapon, &weapon);
    // An undisturbed sign is still active 1.4 s after the pickup, so finding it gone at 1.1 s
    // shows that the death cut it short.
    world.StepSeconds(1.1f);
    EXPECT_FALSE(rig.right.weaponSign->activeSelf());

    rig.right.Activate();
    EXPECT_TRUE(rig.right.CanShoot());
}

}  // namespace
}  // namespace twintilt::testing
