/*
 * Builds small object hierarchies and compares world positions, rotations and scales with values
 * worked out by hand, in both directions: local values read as world ones, and world values
 * written back as local ones. It also covers what a change of parent keeps and what it changes.
 */
#include <gtest/gtest.h>

#include <array>

#include "support/TestWorld.h"

namespace twintilt {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Lets rotations be compared component by component with no tolerance.
std::array<float, 4> Vector4Of(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

TEST(TransformTest, WorldValuesComposeThroughTheHierarchy) {
    testing::TestWorld world;
    GameObject& rig = world.Create("rig");
    GameObject& arm = world.Create("arm", &rig);
    rig.transform().localPosition = {1, 2, 0};
    rig.transform().SetLocalEulerAngles({0, 0, 90});
    rig.transform().localScale = {2, 2, 1};
    arm.transform().localPosition = {3, 0, 0};

    // Scale, then turn, then move: (3, 0) becomes (6, 0), then (0, 6), then (1, 8).
    ExpectNear(arm.transform().position(), {1, 8, 0});
    EXPECT_NEAR(arm.transform().eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(arm.transform().lossyScale(), {2, 2, 1});
    ExpectNear(rig.transform().InverseTransformPoint({1, 8, 0}), {3, 0, 0});

    arm.transform().SetPosition({-1, 2, 0});
    // The reverse path: (-1, 2) - (1, 2) = (-2, 0), turned back by 90 degrees to (0, 2), halved to
    // (0, 1).
    ExpectNear(arm.transform().localPosition, {0, 1, 0});
    arm.transform().SetRotation(Quaternion::Euler(0, 0, 30));
    // 30 - 90 = -60, which is reported as 300.
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 300.0f, 1e-3f);
}

TEST(TransformTest, RotationsComposeThroughUnturnedParentsAndAreExactWithoutTurnedOnes) {
    testing::TestWorld world;
    GameObject& rig = world.Create("rig");
    GameObject& middle = world.Create("middle", &rig);
    GameObject& arm = world.Create("arm", &middle);
    middle.transform().localPosition = {1, 0, 0};
    middle.transform().localScale = {2, 1, 1};
    const Quaternion local = Quaternion::Euler(0, 0, 30);
    arm.transform().localRotation = local;
    // No turned ancestor: the world rotation is the local one, to the bit.
    EXPECT_EQ(Vector4Of(arm.transform().rotation()), Vector4Of(local));

    // The turned ancestor is now the grandparent, so the result depends on looking past the
    // unturned middle: 90 + 30 = 120.
    rig.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(arm.transform().eulerAngles().z, 120.0f, 1e-3f);
    arm.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 315.0f, 1e-3f);
}

TEST(TransformTest, ReparentingKeepsLocalValuesAndActivity) {
    testing::TestWorld world;
    GameObject& a = world.Create("a");
    GameObject& b = world.Create("b");
    GameObject& child = world.Create("child", &a);
    child.transform().localPosition = {1, 0, 0};
    b.transform().localPosition = {0, 5, 0};
    b.SetActive(false);
    // The local position stays (1, 0, 0), so the world position jumps with the new parent.
    child.transform().SetParent(&b.transform());
    ExpectNear(child.transform().position(), {1, 5, 0});
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(a.transform().Children().empty());
    child.transform().SetParent(nullptr);
    // The child's own active flag was not touched by the inactive parent, so detaching brings it
    // back.
    EXPECT_TRUE(child.activeInHierarchy());
}

}  // namespace
}  // namespace twintilt
