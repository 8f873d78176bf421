/*
 * Checks the pool of spawn angles, kept as a left and a right list in steps of 10 degrees. Clear()
 * fills both from the restriction angle, draws remove an angle at random or give -1 when there is
 * none, and returns put one back without creating duplicates. The tests read the two lists
 * directly and also empty them by drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "enemies/SpawnAngleManager.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// The expected pools at the restriction the manager starts with. They match 30 degrees kept free
// around 90 and 270: left runs from 90 + 30 to 270 - 30, and right covers the rest. There are 13
// angles in each, and 360 is absent because it is the same direction as 0.
const std::vector<int> kLeft{120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240};
const std::vector<int> kRight{0, 10, 20, 30, 40, 50, 60, 300, 310, 320, 330, 340, 350};

class SpawnAngleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        angles = &world.Create("spawnAngles").AddComponent<SpawnAngleManager>();
        world.Step();
    }

    // Looks in both lists, so it does not depend on which half an angle was filed under. It cannot
    // reveal duplicates, as two copies also count as free.
    [[nodiscard]] bool IsFree(int angle) const {
        const auto& l = angles->spawnAnglesLeft;
        const auto& r = angles->spawnAnglesRight;
        return std::count(l.begin(), l.end(), angle) + std::count(r.begin(), r.end(), angle) > 0;
    }

    testing::TestWorld world;
    SpawnAngleManager* angles = nullptr;
};

TEST_F(SpawnAngleManagerTest, PoolsAreEmptyUntilClearedThenHoldBothHalvesInOrder) {
    EXPECT_EQ(angles->GetRandomSpawnAngle(), -1);
    EXPECT_EQ(angles->GetRandomRightAngle(), -1);

    angles->Clear();
    EXPECT_EQ(angles->spawnAnglesLeft, kLeft);
    EXPECT_EQ(angles->spawnAnglesRight, kRight);
}

TEST_F(SpawnAngleManagerTest, RestrictionIsReadWhenFilling) {
    // Changing the field alone does not alter the lists; the Clear() that follows applies it. At
    // 40 the left run shrinks to 130 to 230, and each side loses its two outermost angles, leaving
    // 11.
    angles->restrictionAngle = 40;
    angles->Clear();
    EXPECT_EQ(angles->spawnAnglesLeft,
              (std::vector<int>{130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230}));
    EXPECT_EQ(angles->spawnAnglesRight, (std::vector<int>{0, 10, 20, 30, 40, 50, 310, 320, 330, 340, 350}));
}

TEST_F(SpawnAngleManagerTest, TwentySixDistinctDrawsThenNone) {
    angles->Clear();
    std::set<int> left;
    std::set<int> right;
    for (int i = 0; i < 26; ++i) {
        const int angle = angles->GetRandomSpawnAngle();
        ASSERT_NE(angle, -1) << "draw " << i;
        (angles->IsAngleOnLeft(angle) ? left : right).insert(angle);
    }
    // A set iterates in ascending order, so it can be compared with the sorted list. An angle
    // drawn twice would collapse into one entry and leave another missing.
    EXPECT_EQ(std::vector<int>(left.begin(), left.end()), kLeft);
    EXPECT_EQ(std::set<int>(right.begin(), right.end()), std::set<int>(kRight.begin(), kRight.end()));
    EXPECT_EQ(angles->GetRandomSpawnAngle(), -1);
}

TEST_F(SpawnAngleManagerTest, AnEmptySideFallsBackToTheOther) {
    for (const bool emptyLeft : {true, false}) {
        angles->Clear();
        // 13 draws empty one side exactly, as a full side holds 13 angles.
        for (int i = 0; i < 13; ++i)
            (void)(emptyLeft ? angles->GetRandomLeftAngle() : angles->GetRandomRightAngle());
        EXPECT_EQ(emptyLeft ? angles->GetRandomLeftAngle() : angles->GetRandomRightAngle(), -1)
            << "a side-only draw does not fall back";
        // The other side is still full, so 13 unrestricted draws must succeed and come from it;
        // the next finds both empty.
        for (int i = 0; i < 13; ++i) {
            const int angle = angles->GetRandomSpawnAngle();
            ASSERT_NE(angle, -1);
            EXPECT_EQ(angles->IsAngleOnLeft(angle), !emptyLeft) << angle;
        }
        EXPECT_EQ(angles->GetRandomSpawnAngle(), -1);
    }
}

TEST_F(SpawnAngleManagerTest, ReturnsNeverDuplicate) {
    angles->Clear();
    // Drawing removes the angle, so 0 turns up within 13 draws of the filled right side.
    int drawn = -1;
    while (drawn != 0) drawn = angles->GetRandomRightAngle();  // angle 0 is an ordinary angle
    EXPECT_FALSE(IsFree(0));

    angles->ReturnAngleToSpawnPool(0);
    angles->ReturnAngleToSpawnPool(0);
    angles->ReturnAngleToSpawnPool(180);  // already free
    EXPECT_EQ(std::count(angles->spawnAnglesRight.begin(), angles->spawnAnglesRight.end(), 0), 1);
    EXPECT_EQ(angles->spawnAnglesLeft, kLeft);

    angles->Clear();
    // Models an angle drawn before a refill and returned after it: the refill already restored
    // 200, so the return must add nothing.
    angles->ReturnAngleToSpawnPool(200);  // returned after a refill
    EXPECT_EQ(angles->spawnAnglesLeft, kLeft);
}

TEST_F(SpawnAngleManagerTest, ReturnsAreFiledByHalfAndNoAngleIsIgnored) {
    // The pools were never filled here, so they hold exactly what is returned. 90 lies outside the
    // left band of 120 to 240 and therefore goes right.
    angles->ReturnAngleToSpawnPool(90);  // outside both halves: filed on the right
    angles->ReturnAngleToSpawnPool(130);
    angles->ReturnAngleToSpawnPool(-1);
    EXPECT_EQ(angles->spawnAnglesRight, std::vector<int>{90});
    EXPECT_EQ(angles->spawnAnglesLeft, std::vector<int>{130});
    EXPECT_EQ(angles->GetRandomRightAngle(), 90);
    EXPECT_EQ(angles->GetRandomRightAngle(), -1) << "-1 must never be drawn as if it were an angle";
}

TEST_F(SpawnAngleManagerTest, LeftHalfIsTheBandBetweenTheRestrictions) {
    // Both ends of the band belong to the left half. The lists are still empty, so the answer
    // comes from the angle and the restriction, not from pool contents.
    for (const int angle : {120, 180, 240}) EXPECT_TRUE(angles->IsAngleOnLeft(angle)) << angle;
    for (const int angle : {110, 250, 0, 300, 90, 270}) EXPECT_FALSE(angles->IsAngleOnLeft(angle)) << angle;
}

TEST_F(SpawnAngleManagerTest, AtEveryAllowedRestrictionEachAngleIsInOnlyThePoolOfItsHalf) {
    // Data allows 0 to 80 degrees; at 0 both runs reach 90 and 270.
    for (int restriction = 0; restriction <= 80; ++restriction) {
        angles->restrictionAngle = restriction;
        // Refills both lists for the new restriction, discarding what the previous round left. At
        // 0 the angles 90 and 270 border both halves, and each may be handed out only once.
        angles->Clear();
        for (const int angle : angles->spawnAnglesLeft)
            EXPECT_TRUE(angles->IsAngleOnLeft(angle)) << "restriction " << restriction << ", angle " << angle;
        for (const int angle : angles->spawnAnglesRight)
            EXPECT_FALSE(angles->IsAngleOnLeft(angle))
                << "restriction " << restriction << ", angle " << angle;
        // The multiset keeps repeats while the set drops them, so equal sizes mean that no angle
        // was drawn twice.
        std::multiset<int> drawn;
        for (int angle = angles->GetRandomSpawnAngle(); angle != -1; angle = angles->GetRandomSpawnAngle())
            drawn.insert(angle);
        EXPECT_EQ(drawn.size(), std::set<int>(drawn.begin(), drawn.end()).size())
            << "restriction " << restriction << ": an angle was handed out twice";
    }
}

}  // namespace
}  // namespace twintilt
