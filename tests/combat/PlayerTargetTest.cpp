/*
 * Checks how the player's target takes damage, heals, dies and comes back. Enemy shots from a
 * small pool are dropped on it from above, and health, animation clip, particles, sounds and
 * events are read afterwards. Health runs from 3 to 0, and clips and particle systems carry the
 * number of the level they belong to. Since a hit needs six frames to play out, the timing of
 * clips and signs has to include them.
 */
#include <gtest/gtest.h>

#include "support/PlayerRig.h"

namespace twintilt::testing {
namespace {

struct TargetRecorder : Object {
    int hurts = 0;
    int kills = 0;
    Actor* hurtActor = nullptr;
    void OnHurt(Object* /*sender*/, const HurtEventArgs* args) {
        ++hurts;
        hurtActor = args->actor;
    }
    void OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) { ++kills; }
};

class PlayerTargetTest : public ::testing::Test {
protected:
    CombatWorld combat;
    TestWorld& world = combat.world;
    PlayerRig rig{combat};
    PlayerTarget& target = rig.target;
    PoolOfSprites& enemyShots = combat.MakePool("enemyShots", ProjectileType_t::Enemy, 4, true);
    TargetRecorder recorder;

    void SetUp() override {
        world.Step(2);
        rig.StartSession();
        // Subscribing after the session has started keeps its start-up out of the counts.
        target.OnHurt.Subscribe<&TargetRecorder::OnHurt>(&recorder);
        target.OnKill.Subscribe<&TargetRecorder::OnKill>(&recorder);
        world.Step();
    }

    // An enemy shot from above that reaches the target's hurtbox (or passes where it was).
    Projectile& Hit() {
        // At 30 units per second the shot moves 0.5 per frame, so six frames take it from y = 2
        // past the centre to y = -1 if nothing stops it. A hit therefore costs 0.1 s of test time.
        // The returned shot tells whether it was used up.
        auto* shot = static_cast<Projectile*>(enemyShots.GetSprite());
        shot->movementVector = {0.0f, -1.0f};
        shot->movementSpeed = 30.0f;
        shot->Activate({0.0f, 2.0f, 0.0f}, {});
        world.Step(6);
        return *shot;
    }

    [[nodiscard]] std::string_view Clip() const {
        return target.gameObject().GetComponent<SkeletonAnimation>()->AnimationName();
    }
    [[nodiscard]] bool Emitting(const char* child) const {
        return world.scene.Find(child)->GetComponent<ParticleSystem>()->isEmitting();
    }
};

// A hit clip carries the level before the hit: going from 3 to 2 plays "hit3" and then settles on
// "idle2". Particles add up as health falls, with pfx2 from level 2 and pfx1 joining it at level
// 1.
TEST_F(PlayerTargetTest, EachHitCostsOnePointAndTheLookFollowsTheLevel) {
    EXPECT_EQ(target.CurrentHealth(), 3);
    EXPECT_EQ(target.MaxHealth(), 3);
    EXPECT_EQ(Clip(), "idle3");

    Projectile& first = Hit();
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(target.CurrentHealth(), 2);
    EXPECT_EQ(Clip(), "hit3");
    EXPECT_EQ(recorder.hurts, 1);
    EXPECT_EQ(recorder.hurtActor, &target);
    EXPECT_EQ(combat.SoundCount("targetHit"), 1);
    EXPECT_EQ(rig.camShake.currentShake.priority, 4);
    EXPECT_EQ(rig.camShake.currentShake.bounces, 10);
    EXPECT_TRUE(Emitting("pfx2"));
    world.StepSeconds(0.4f);
    EXPECT_EQ(Clip(), "idle2");

    // The value is written after the shot has landed, so it plays no part in the drop from 2 to 1.
    Hit().hitPoints = 5;
    EXPECT_EQ(target.CurrentHealth(), 1);
    EXPECT_EQ(Clip(), "hit2");
    world.StepSeconds(0.4f);
    EXPECT_EQ(Clip(), "idle1");
    EXPECT_TRUE(Emitting("pfx2"));
    EXPECT_TRUE(Emitting("pfx1"));

    Hit();
    EXPECT_EQ(target.CurrentHealth(), 0);
    // The killing hit raises OnKill in place of OnHurt and plays "targetKill" in place of
    // "targetHit", so both hurt counts stay at 2.
    EXPECT_EQ(recorder.hurts, 2);
    EXPECT_EQ(recorder.kills, 1);
    EXPECT_FALSE(target.IsActive());
    EXPECT_EQ(combat.SoundCount("targetKill"), 1);
    EXPECT_EQ(combat.SoundCount("targetHit"), 2);
    EXPECT_FALSE(Emitting("pfx2"));
    EXPECT_FALSE(Emitting("pfx1"));
}

TEST_F(PlayerTargetTest, HitsWhileHitAnimationPlaysStillCount) {
    Hit();
    // The second hit lands while "hit3" is still playing. It takes its point all the same and its
    // own clip replaces the first.
    Hit();
    EXPECT_EQ(target.CurrentHealth(), 1);
    EXPECT_EQ(Clip(), "hit2");
    world.StepSeconds(0.45f);
    EXPECT_EQ(Clip(), "idle1");
}

TEST_F(PlayerTargetTest, InvincibleTargetReactsButKeepsItsHealth) {
    // Invincible means that health is frozen and nothing else: event, sound, shake and clip all
    // happen. Compare the invulnerable target below, which shows no reaction.
    target.SetInvicibility(true);
    Hit();
    EXPECT_EQ(target.CurrentHealth(), 3);
    EXPECT_EQ(Clip(), "hit3");
    EXPECT_EQ(recorder.hurts, 1);
    EXPECT_EQ(combat.SoundCount("targetHit"), 1);
    EXPECT_TRUE(rig.camShake.currentShake.IsBouncing());
    // Back to the idle of the unchanged level once the hit clip is over.
    world.StepSeconds(0.45f);
    EXPECT_EQ(Clip(), "idle3");
}

TEST_F(PlayerTargetTest, InvulnerableTargetIgnoresHitsButTheShotIsStillConsumed) {
    // The shot disappears even though the hit is ignored, so an invulnerable target still acts as
    // a shield.
    target.SetInvulnerablity(true);
    Projectile& shot = Hit();
    EXPECT_FALSE(shot.IsActive());
    EXPECT_EQ(target.CurrentHealth(), 3);
    EXPECT_EQ(Clip(), "idle3");
    EXPECT_EQ(recorder.hurts, 0);
    EXPECT_EQ(combat.SoundCount("targetHit"), 0);
}

TEST_F(PlayerTargetTest, HealRestoresALevelWithItsClipParticlesAndSign) {
    // Healing at full health does nothing, with no sound and no sign, so the counts below start at
    // zero.
    target.RecoverHealthPoint();
    EXPECT_EQ(target.CurrentHealth(), 3);
    EXPECT_EQ(combat.SoundCount("targetHeal"), 0);
    EXPECT_FALSE(target.healSign->activeSelf());

    Hit();
    world.StepSeconds(0.5f);
    target.RecoverHealthPoint();
    EXPECT_EQ(target.CurrentHealth(), 3);
    // Like the hit clips, the heal clip is named after the level being left, here 2. The particles
    // of that level stop at once and do not wait for the clip to end.
    EXPECT_EQ(Clip(), "heal2");
    EXPECT_EQ(combat.SoundCount("targetHeal"), 1);
    EXPECT_FALSE(Emitting("pfx2"));
    EXPECT_TRUE(target.healSign->activeSelf());
    world.StepSeconds(0.5f);
    EXPECT_EQ(Clip(), "idle3");
    // The sign is still active 1.4 s after the heal and gone by 1.55 s.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(target.healSign->activeSelf());
    world.StepSeconds(0.15f);
    EXPECT_FALSE(target.healSign->activeSelf());
}

TEST_F(PlayerTargetTest, HealFromTheLastPointShowsTheNewLevelAtOnce) {
    Hit();
    Hit();
    world.StepSeconds(0.5f);
    // Leaving level 1 plays no heal clip: "idle2" appears in the same call. Just pfx1 stops, since
    // pfx2 also belongs to level 2.
    target.RecoverHealthPoint();
    EXPECT_EQ(target.CurrentHealth(), 2);
    EXPECT_EQ(Clip(), "idle2");
    EXPECT_TRUE(Emitting("pfx2"));
    EXPECT_FALSE(Emitting("pfx1"));
}

TEST_F(PlayerTargetTest, HitDuringTheHealSignStartsItsHideAtOnce) {
    Hit();
    target.RecoverHealthPoint();
    world.StepSeconds(0.5f);
    Hit();
    // The second hit used 0.1 s itself, so the two checks fall 1.0 s and 1.55 s after the heal.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(target.healSign->activeSelf());
    world.StepSeconds(0.55f);
    EXPECT_FALSE(target.healSign->activeSelf());
}

TEST_F(PlayerTargetTest, DeadTargetIgnoresHitsAndHealsUntilActivatedAgain) {
    for (int i = 0; i < 3; ++i) Hit();
    ASSERT_FALSE(target.IsActive());
    target.RecoverHealthPoint();
    EXPECT_EQ(combat.SoundCount("targetHeal"), 0);

    target.Activate();
    // Activating twice must not register the hurtbox handler twice. If it did, the one hit below
    // would cost two points.
    target.Activate();
    EXPECT_EQ(target.CurrentHealth(), 3);
    EXPECT_EQ(Clip(), "idle3");
    EXPECT_TRUE(target.hurtbox->IsActive());
    Hit();
    EXPECT_EQ(target.CurrentHealth(), 2);
    // Two hurts before the death, none for the killing hit, and one after the new activation.
    EXPECT_EQ(recorder.hurts, 3);
}

}  // namespace
}  // namespace twintilt::testing
