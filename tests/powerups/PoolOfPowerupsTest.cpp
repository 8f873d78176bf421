/*
 * Checks that a pool's random draw picks among its inactive pickups and gives null once both are
 * out.
 */
#include <gtest/gtest.h>

#include <set>

#include "PowerupScene.h"

namespace twintilt {
namespace {

using testing::PowerupScene;

TEST(PoolOfPowerupsTest, DrawsOnlyAmongTheFreePickupsAndNothingOnceAllAreOut) {
    PowerupScene scene;
    scene.Begin();
    PoolOfPowerups& pool = scene.weaponPowerups;
    Powerup* first = pool.powerups[0];
    Powerup* second = pool.powerups[1];

    std::set<Powerup*> drawn;
    // If both are equally likely, a hundred draws miss one of them with a chance of only 2 in
    // 2^100.
    for (int i = 0; i < 100; ++i) drawn.insert(pool.GetRandomPowerup());
    EXPECT_EQ(drawn, (std::set<Powerup*>{first, second}));
    EXPECT_FALSE(first->IsActive());  // drawing does not activate

    first->Activate(0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.GetRandomPowerup(), second);
    second->Activate(180);
    EXPECT_EQ(pool.GetRandomPowerup(), nullptr);
}

}  // namespace
}  // namespace twintilt
