/*
 * Checks how many particles a system holds, how they move and when they die, counted in exact
 * frames. Every test plays the fixture's burst system and steps the world, which ages the
 * particles by one frame at a time. Play and Stop govern emission, while particles already emitted
 * live on until their lifetime ends. Child systems are tested through the parent's calls, which
 * reach them unless told otherwise.
 */
#include <gtest/gtest.h>

#include "platform/ParticleSystem.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// A power of two is exact in binary floating point, so adding up frames brings no rounding error:
// 32 frames are exactly 0.5 s and 64 exactly 1 s. With 1/60 the tests that expect death on one
// given frame could be off by one.
constexpr float kFrame = 1.0f / 64.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        world.device.frameTime = kFrame;
        burst.lifetime = 0.5f;
        burst.burstCount = 6;
    }
    // The new system has no burst, so a test that wants particles from it must ask for them.
    ParticleSystem& AddSystem(const char* name, GameObject* parent) {
        ParticleSystem& system = world.Create(name, parent).AddComponent<ParticleSystem>();
        system.lifetime = 0.5f;
        system.burstCount = 0;
        return system;
    }

    testing::TestWorld world;
    // Created from `world`, so it must be declared after it; the constructor body can then use it
    // already.
    ParticleSystem& burst = world.Create("burst").AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, BurstParticlesLiveExactlyTheirLifetimeMovingAtStartSpeedInTheirColour) {
    burst.transform().localPosition = {2.0f, 3.0f, 0.0f};
    burst.startColor = Color{1.0f, 0.0f, 0.0f, 0.5f};
    burst.startSpeed = 4.0f;
    world.Step();
    burst.Play();
    ASSERT_EQ(burst.Particles().size(), 6u);
    EXPECT_FALSE(burst.isEmitting()) << "duration 0: only the burst";
    // 31 frames are 0.484 s, one frame short of the lifetime. At speed 4 each particle has then
    // moved 4 * 31 / 64 = 1.9375 units.
    world.Step(31);
    EXPECT_TRUE(burst.IsAlive());
    ASSERT_EQ(burst.Particles().size(), 6u);
    for (const ParticleSystem::Particle& p : burst.Particles()) {
        EXPECT_EQ(p.color, burst.startColor);
        EXPECT_NEAR(p.velocity.Magnitude(), 4.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(p.position, {2.0f, 3.0f, 0.0f}), 4.0f * 31.0f * kFrame, 1e-4f);
    }
    world.Step();  // 0.5 s after Play
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_TRUE(burst.Particles().empty());
}

TEST_F(ParticleSystemTest, DirectionsComeFromTheEngineRandomSoASeedRepeatsThem) {
    burst.Play();
    const Vector3 first = burst.Particles().front().velocity;
    const Vector3 second = burst.Particles()[1].velocity;
    EXPECT_NE(first, second);
    // Particles are appended, so the three plays fill indices 0 to 5, 6 to 11 and 12 to 17. The
    // last two start from the same seed, so their first particles, 6 and 12, must match.
    world.engine.random.Seed(1);
    burst.Play();
    world.engine.random.Seed(1);
    burst.Play();
    const auto& all = burst.Particles();
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all[6].velocity, all[12].velocity);
}

TEST_F(ParticleSystemTest, StreamEmitsAtItsRateForItsDurationAndLiveParticlesOutlastIt) {
    burst.burstCount = 0;
    burst.emissionRate = 8.0f;
    burst.duration = 1.0f;
    burst.lifetime = 0.25f;
    burst.Play();
    EXPECT_TRUE(burst.isEmitting());
    world.Step(64);  // exactly the duration: one particle every 8 frames
    EXPECT_FALSE(burst.isEmitting());
    EXPECT_TRUE(burst.IsAlive()) << "the last ones are still alive";
    // A lifetime of 0.25 s is 16 frames, twice the spacing of 8, so two particles overlap.
    EXPECT_EQ(burst.Particles().size(), 2u);
    // 16 more frames outlast even a particle emitted in the last frame of the duration.
    world.Step(16);
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingSystemEmitsUntilStoppedThenItsParticlesFinish) {
    burst.looping = true;
    // One particle per frame, each living 32 frames, so at least 32 are alive once the stream is
    // running.
    burst.emissionRate = 64.0f;
    burst.Play();
    world.Step(200);
    EXPECT_TRUE(burst.isEmitting());
    EXPECT_GE(burst.Particles().size(), 32u);
    burst.Stop();
    EXPECT_FALSE(burst.isEmitting());
    // Particles emitted just before Stop still have most of their 32 frames left, so the system is
    // alive after 31 and dead after one more.
    world.Step(31);
    EXPECT_TRUE(burst.IsAlive());
    world.Step();
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenFollowPlayAndStopAndKeepTheParentAlive) {
    ParticleSystem& spray = AddSystem("spray", &burst.gameObject());
    spray.burstCount = 3;
    spray.lifetime = 1.0f;
    GameObject& hidden = world.Create("hidden", &spray.gameObject());
    hidden.SetActive(false);
    ParticleSystem& smoke = AddSystem("smoke", &hidden);
    smoke.looping = true;

    // Passing false plays this system alone and leaves its descendants untouched.
    burst.Play(false);
    EXPECT_TRUE(spray.Particles().empty());
    EXPECT_FALSE(smoke.isEmitting());

    burst.Play();
    EXPECT_EQ(spray.Particles().size(), 3u);
    EXPECT_TRUE(smoke.isEmitting()) << "inactive descendants are played too";
    burst.Stop();
    EXPECT_FALSE(smoke.isEmitting());
    // The burst's particles last 32 frames and the spray's 64. IsAlive(false) looks at the system
    // itself, while the plain call also counts the children.
    world.Step(32);  // the burst's own particles are gone, the spray's are not
    EXPECT_FALSE(burst.IsAlive(false));
    EXPECT_TRUE(burst.IsAlive());
    world.Step(32);
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, ZeroTimeScaleFreezesParticles) {
    burst.Play();
    world.engine.time.timeScale = 0.0f;
    // 100 frames would be about three lifetimes if time were running.
    world.Step(100);
    EXPECT_TRUE(burst.IsAlive());
    world.engine.time.timeScale = 1.0f;
    world.Step(32);
    EXPECT_FALSE(burst.IsAlive());
}

TEST_F(ParticleSystemTest, EmissionStopsAtMaxParticles) {
    // Two bursts of 6 would make 12, so the second is cut short after 4.
    burst.maxParticles = 10;
    burst.Play();
    burst.Play();
    EXPECT_EQ(burst.Particles().size(), 10u);
}

}  // namespace
}  // namespace twintilt
