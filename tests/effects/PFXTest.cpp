/*
 * Covers particle bursts and the pool that lends them out. Four bursts are registered in order,
 * and the pool returns the first that is not busy, or null when there is none. A burst becomes
 * busy through Activate and free again when its particles have died or Deactivate is called, so
 * the tests steer availability through lifetimes and stepped time.
 */
#include <gtest/gtest.h>

#include <array>

#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "platform/ParticleSystem.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

class PFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = 0.05f;
        poolObject = &world.Create("explosions");
        pool = &poolObject->AddComponent<PoolOfPFX>();
        for (std::size_t i = 0; i < systems.size(); ++i) {
            GameObject& object = world.Create("explosion", poolObject);
            systems[i] = &object.AddComponent<ParticleSystem>();
            systems[i]->lifetime = 1.0f;
            systems[i]->burstCount = 4;
            members[i] = &object.AddComponent<PFX>();
            pool->pfx.push_back(members[i]);
        }
        // This child belongs to the first burst but not to the pool; it shows whether tint and
        // playback reach nested systems.
        GameObject& sparks = world.Create("sparks", &members[0]->gameObject());
        childSystem = &sparks.AddComponent<ParticleSystem>();
        world.Step();
    }

    testing::TestWorld world;
    GameObject* poolObject = nullptr;
    PoolOfPFX* pool = nullptr;
    std::array<ParticleSystem*, 4> systems{};
    std::array<PFX*, 4> members{};
    ParticleSystem* childSystem = nullptr;
};

TEST_F(PFXTest, AFullPoolPlaysNothingUntilABurstHasDiedOutThenHandsOutTheFirstFreeOne) {
    // The third burst lives 0.2 s against 1 s for the others, so it must come free first even
    // though it is not first in the list.
    systems[2]->lifetime = 0.2f;
    for (std::size_t i = 0; i < members.size(); ++i) {
        PFX* next = pool->GetPFX();
        ASSERT_EQ(next, members[i]);
        // Asking the pool does not reserve a burst. It has to be activated before the next
        // request, or the same one would be returned again.
        next->Activate({static_cast<float>(i), 0});
    }
    EXPECT_EQ(pool->GetPFX(), nullptr);

    world.StepSeconds(0.1f);
    EXPECT_EQ(pool->GetPFX(), nullptr) << "busy while its particles live";
    world.StepSeconds(0.2f);
    EXPECT_EQ(pool->GetPFX(), members[2]);
    EXPECT_FALSE(members[2]->IsActive());

    // By now 1.3 s have passed and the long bursts are over too, so list order decides again and
    // the first one wins.
    world.StepSeconds(1.0f);
    EXPECT_EQ(pool->GetPFX(), members[0]);
}

TEST_F(PFXTest, ActivationPlacesTintsAndTurnsTheBurstWithItsChildren) {
    // The existing roll of 30 degrees shows that the angle passed to Activate replaces just the x
    // rotation.
    members[0]->transform().SetEulerAngles({0, 0, 30});
    const Color tint{0.1f, 0.8f, 0.3f, 1.0f};
    members[0]->Activate({4, -2}, tint, 60.0f);

    EXPECT_TRUE(members[0]->IsActive());
    EXPECT_EQ(members[0]->transform().position(), Vector3(4, -2, 0));
    const Vector3 euler = members[0]->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 60.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 30.0f, 1e-3f);
    EXPECT_EQ(systems[0]->startColor, tint);
    EXPECT_EQ(childSystem->startColor, tint);
    EXPECT_TRUE(systems[0]->IsAlive());
    EXPECT_TRUE(childSystem->IsAlive(false));
    EXPECT_EQ(systems[1]->startColor, Color::White());
}

TEST_F(PFXTest, DeactivationStopsEmittingAndFreesTheBurstAtOnce) {
    // A looping burst never dies out by itself, so only Deactivate can free it here.
    systems[1]->looping = true;
    systems[1]->emissionRate = 20.0f;
    members[1]->Activate({0, 0});
    world.StepSeconds(0.5f);
    ASSERT_TRUE(members[1]->IsActive()) << "a looping burst stays busy";

    members[1]->Deactivate();
    EXPECT_FALSE(members[1]->IsActive());
    EXPECT_FALSE(systems[1]->isEmitting());
    // The burst is free while its last particles still live, so being busy and having live
    // particles are separate states.
    EXPECT_TRUE(systems[1]->IsAlive(false)) << "live particles finish";
}

}  // namespace
}  // namespace twintilt
