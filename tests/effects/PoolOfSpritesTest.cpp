/*
 * Checks a pool that hands out hidden, reusable sprites, from startup through reuse to a full
 * clear. The fixture fills the pool with three members and steps the world once, so startup has
 * run before a test body begins. A member counts as free until its own Activate is called: asking
 * the pool for one reserves nothing, and DeActivate makes it available again. A counting subclass
 * shows how often members get hidden.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "core/Quaternion.h"
#include "platform/Sprite.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

struct CountingSprite : PooledSprite {
    int deActivations = 0;
    void DeActivate() override {
        ++deActivations;
        // The base call does the real hiding; counting alone would leave an activated member
        // active, and the pool would go on treating it as taken.
        PooledSprite::DeActivate();
    }
};

class PoolOfSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& poolObject = world.Create("pool");
        pool = &poolObject.AddComponent<PoolOfSprites>();
        for (std::size_t i = 0; i < members.size(); ++i) {
            GameObject& object = world.Create("member" + std::to_string(i), &poolObject);
            object.AddComponent<Sprite>();
            members[i] = &object.AddComponent<CountingSprite>();
            pool->pooledSprites.push_back(members[i]);
        }
        // The pool is filled before this step because startup runs here, and with it the one
        // DeActivate per member that the tests start from.
        world.Step();
    }

    testing::TestWorld world;
    PoolOfSprites* pool = nullptr;
    std::array<CountingSprite*, 3> members{};
};

TEST_F(PoolOfSpritesTest, MembersPlacedShownInTheSceneStartHiddenAndFree) {
    for (CountingSprite* member : members) {
        EXPECT_EQ(member->deActivations, 1);
        EXPECT_FALSE(member->IsActive());
        EXPECT_FALSE(member->gameObject().activeSelf());
        EXPECT_FALSE(member->Sprite()->enabled);
    }
}

TEST_F(PoolOfSpritesTest, HandsOutTheSameFreeMemberUntilItIsActivated) {
    members[0]->Activate({1, 2, 0}, {0, 0, 0});
    EXPECT_EQ(pool->GetSprite(), members[1]);
    EXPECT_EQ(pool->GetSprite(), members[1]);

    members[1]->Activate({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(pool->GetSprite(), members[2]);

    members[2]->Activate({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(pool->GetSprite(), nullptr);
    EXPECT_EQ(pool->GetRandomSprite(), nullptr);

    members[1]->DeActivate();
    EXPECT_EQ(pool->GetSprite(), members[1]);
}

TEST_F(PoolOfSpritesTest, RandomMemberIsAlwaysAFreeOneAndEveryFreeOneComesUp) {
    members[1]->Activate({0, 0, 0}, {0, 0, 0});
    std::set<PooledSprite*> seen;
    // With two free members and even picks, the chance that 64 draws miss one of them is about 2
    // in 2^64, so the set comparison is stable.
    for (int i = 0; i < 64; ++i) seen.insert(pool->GetRandomSprite());
    EXPECT_EQ(seen, (std::set<PooledSprite*>{members[0], members[2]}));
}

TEST_F(PoolOfSpritesTest, ActivationShowsTheMemberAtItsPlaceAndClearingHidesEveryMember) {
    members[0]->Activate({3, -2, 0}, {0, 0, 90});
    EXPECT_TRUE(members[0]->gameObject().activeSelf());
    EXPECT_TRUE(members[0]->Sprite()->enabled);
    EXPECT_NEAR(members[0]->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(members[0]->transform().position().y, -2.0f, 1e-5f);
    EXPECT_TRUE(members[0]->transform().rotation().ApproximatelyEquals(Quaternion::Euler(0, 0, 90)));

    pool->Deactivate();
    for (CountingSprite* member : members) {
        // The 2 is one call from startup plus one from this clearing.
        EXPECT_EQ(member->deActivations, 2) << "free members are cleared too";
        EXPECT_FALSE(member->IsActive());
    }
    EXPECT_FALSE(members[0]->gameObject().activeSelf());
}

}  // namespace
}  // namespace twintilt
