/*
 * Exercises the pieces thrown out when an enemy dies, from creation to the end of their fade.
 * Generate builds the hidden gibs and collects the frames whose names match the prefix,
 * FindRandomGibs deals those frames out, and ShowGibs places, moves and later hides the pieces.
 * The candidate list shrinks as frames are dealt, so the order and number of calls matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/Gib.h"
#include "effects/Gibber.h"
#include "effects/GravityFloater.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

class GibberTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = 0.05f;
        collection.name = "grunt";
        // Frames without the prefix stand before and between the matching ones, so a filter that
        // took a plain range of the collection would be caught.
        for (const char* name : {"body", "gib_a", "gib_b", "head", "gib_c", "gib_d", "gib_e", "gib_f"}) {
            collection.frames.push_back({name, {1, 1}});
        }
        gibsParent = &world.Create("Gibs");
        gibsParent->tag = "Gibs";
        gibber = &world.Create("Grunt").AddComponent<Gibber>();
        gibber->spriteCollectionData = &collection;
        gibber->prefix = "gib_";
    }

    void Generate() {
        gibber->GenerateGibs(gibsParent);
        world.Step();
    }

    [[nodiscard]] std::vector<std::string> Frames() const {
        std::vector<std::string> frames;
        // The result follows the order of the gibs, so index i names the same gib before and after
        // a deal.
        for (const Gib* gib : gibber->gibs) frames.push_back(gib->sprite->CurrentFrame());
        return frames;
    }

    testing::TestWorld world;
    SpriteCollection collection;
    GameObject* gibsParent = nullptr;
    Gibber* gibber = nullptr;
};

TEST_F(GibberTest, GibsAreMadeOnceUnderTheGivenParentAndStartHidden) {
    Generate();
    ASSERT_EQ(gibber->gibs.size(), 3u);
    ASSERT_EQ(gibsParent->transform().ChildCount(), 3);
    for (const Gib* gib : gibber->gibs) {
        const GameObject& object = gib->gameObject();
        EXPECT_EQ(object.name, "Gib_Grunt");
        EXPECT_EQ(object.transform().Parent(), &gibsParent->transform());
        EXPECT_EQ(object.transform().localPosition, Vector3(0, 0, 0));
        ASSERT_NE(gib->sprite, nullptr);
        ASSERT_NE(gib->floater, nullptr);
        // The renderer and the sprite are one object: switching the renderer hides the sprite
        // itself.
        EXPECT_EQ(gib->meshRenderer, gib->sprite);
        EXPECT_FALSE(gib->meshRenderer->enabled);
    }
    std::vector<std::string> candidates;
    for (const SpriteFrame* frame : gibber->spriteList) candidates.push_back(frame->name);
    EXPECT_EQ(candidates, (std::vector<std::string>{"gib_a", "gib_b", "gib_c", "gib_d", "gib_e", "gib_f"}));
}

TEST_F(GibberTest, EachDeathUsesFramesUpForGoodUntilFewerThanTwoRemain) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        world.engine.random.Seed(seed);
        // Each seed ends with a single candidate left, so the list has to be refilled here before
        // the next round.
        Generate();

        gibber->FindRandomGibs();
        const std::vector<std::string> first = Frames();
        std::set<std::string> used(first.begin(), first.end());
        EXPECT_EQ(used.size(), 3u);
        for (const std::string& frame : first) EXPECT_TRUE(frame.starts_with("gib_")) << frame;

        // The first call took three of the six frames. This one takes two more, then stops because
        // a single candidate remains, so the third gib keeps its earlier frame.
        gibber->FindRandomGibs();
        const std::vector<std::string> second = Frames();
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(used.insert(second[i]).second) << "gib " << i << " got a used frame " << second[i];
        }
        EXPECT_EQ(second[2], first[2]);

        // With one candidate left nothing is dealt, and that last frame stays in the list.
        gibber->FindRandomGibs();
        EXPECT_EQ(Frames(), second);
        EXPECT_EQ(gibber->spriteList.size(), 1u);
    }
}

TEST_F(GibberTest, APrefixMatchingASingleFrameLeavesTheGibsAsCreated) {
    // One match is below the minimum of two, so no frame is ever dealt and the gibs keep their
    // empty frame names.
    gibber->prefix = "head";
    Generate();
    gibber->FindRandomGibs();
    for (const std::string& frame : Frames()) EXPECT_EQ(frame, "");
    EXPECT_EQ(gibber->spriteList.size(), 1u);
}

TEST_F(GibberTest, ShownGibsScatterDriftStayVisibleThenFadeAndStop) {
    Generate();
    gibber->FindRandomGibs();
    gibber->ShowGibs({5, -3});
    for (const Gib* gib : gibber->gibs) {
        EXPECT_TRUE(gib->meshRenderer->enabled);
        EXPECT_FLOAT_EQ(gib->sprite->alpha(), 1.0f);
        EXPECT_TRUE(gib->floater->isActive);
        // Each gib starts at a random spot within 2 units of the death, so the test checks a
        // distance and not a position.
        EXPECT_LE(Vector3::Distance(gib->transform().position(), {5, -3, 0}), 2.0f + 1e-4f);
        const GravityFloater& floater = *gib->floater;
        EXPECT_TRUE(floater.rotationActive);
        EXPECT_GE(floater.rotationSpeed, 90.0f);
        EXPECT_LE(floater.rotationSpeed, 360.0f);
        EXPECT_TRUE(floater.movementActive);
        EXPECT_NEAR(floater.movementVector.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GE(floater.movementSpeed, 0.05f);
        EXPECT_LE(floater.movementSpeed, 5.0f);
        // Bobbing is switched on at random per gib, so its ranges are checked just where it is
        // active.
        if (floater.yoyoActive) {
            EXPECT_GE(floater.yoyoLength, 1.0f);
            EXPECT_LE(floater.yoyoLength, 5.0f);
            // Speed is tied inversely to length: a bob of length 5 gets a speed between 0.2 and
            // 0.4, one of length 1 between 1 and 2.
            EXPECT_GE(floater.yoyoSpeed * floater.yoyoLength, 1.0f - 1e-4f);
            EXPECT_LE(floater.yoyoSpeed * floater.yoyoLength, 2.0f + 1e-4f);
        }
    }
    const Vector3 shownAt = gibber->gibs[0]->transform().position();

    // The checks fall at 2.45 s, still fully opaque, at 2.95 s, partly faded but still drawn, and
    // at 3.55 s, hidden with the floater off.
    world.StepSeconds(2.45f);
    for (const Gib* gib : gibber->gibs) EXPECT_FLOAT_EQ(gib->sprite->alpha(), 1.0f);
    EXPECT_NE(gibber->gibs[0]->transform().position(), shownAt) << "gibs drift while shown";
    world.StepSeconds(0.5f);
    for (const Gib* gib : gibber->gibs) {
        EXPECT_LT(gib->sprite->alpha(), 1.0f);
        EXPECT_TRUE(gib->meshRenderer->enabled);
    }
    world.StepSeconds(0.6f);
    for (const Gib* gib : gibber->gibs) {
        EXPECT_FALSE(gib->meshRenderer->enabled);
        EXPECT_FALSE(gib->floater->isActive);
    }
    const Vector3 stoppedAt = gibber->gibs[0]->transform().position();
    world.StepSeconds(0.5f);
    EXPECT_EQ(gibber->gibs[0]->transform().position(), stoppedAt);
}

TEST_F(GibberTest, ADeathDuringTheLastFadeShowsTheGibsForTheirFullTime) {
    Generate();
    gibber->ShowGibs({0, 0});
    // At 3 s the first showing is in its fade. Showing the gibs again must cancel that fade, or it
    // would hide them well before the next check, 2 s into the new showing.
    world.StepSeconds(3.0f);
    gibber->ShowGibs({0, 0});
    world.StepSeconds(2.0f);
    for (const Gib* gib : gibber->gibs) {
        EXPECT_TRUE(gib->meshRenderer->enabled);
        EXPECT_FLOAT_EQ(gib->sprite->alpha(), 1.0f);
        EXPECT_TRUE(gib->floater->isActive);
    }
    // This is 3.6 s after the second showing, so the restarted fade has also run out.
    world.StepSeconds(1.6f);
    for (const Gib* gib : gibber->gibs) EXPECT_FALSE(gib->meshRenderer->enabled);
}

}  // namespace
}  // namespace twintilt
