/*
 * Lets the autopilot play a whole headless game and checks that it stays within human limits. A
 * hook on the device runs before each frame: it records where everything stood, lets the pilot
 * act, then compares the pilot's target with the recorded views. The loop outside steps the world
 * and collects the taps of each thumb. The counters gathered on both paths are judged only once
 * the game is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/HumanModel.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "platform/Transform.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Where everything the autopilot may aim at stood before one frame.
struct Sight {
    double time = 0.0;  // real seconds
    std::vector<Vector2> positions;
};

Sight Look(const GameSceneRefs& refs, double time) {
    Sight sight{time, {}};
    // Pools list their inactive members too, so each one is tested before its position is taken.
    for (const Enemy* enemy : refs.enemyPool->enemies) {
        if (enemy->IsActive()) sight.positions.push_back(enemy->transform().position().XY());
    }
    for (const PooledSprite* shot : refs.enemyManager->projectilePool->pooledSprites) {
        if (shot->IsActive()) sight.positions.push_back(shot->transform().position().XY());
    }
    for (const PoolOfPowerups* pool :
         {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
        for (const Powerup* pickup : pool->powerups) {
            if (pickup->IsActive()) sight.positions.push_back(pickup->transform().position().XY());
        }
    }
    return sight;
}

// The tolerance only absorbs rounding, so a target predicted ahead of a moving thing does not
// count as seen. A view with no positions holds nothing.
bool Holds(const Sight& sight, Vector2 point) {
    for (const Vector2 position : sight.positions) {
        if ((position - point).Magnitude() < 1e-5f) return true;
    }
    return false;
}

// Most taps of one thumb within any second.
int MostTapsInASecond(const std::vector<double>& times) {
    int most = 0;
    // Counts the taps in a one-second window opened at each tap in turn, which needs the times in
    // ascending order. The end is exclusive: taps at 0, 0.25, 0.5, 0.75 and 1.0 give 4, because
    // the one at 1.0 belongs to the next window.
    for (std::size_t i = 0; i < times.size(); ++i) {
        int count = 0;
        for (std::size_t j = i; j < times.size() && times[j] < times[i] + 1.0 - 1e-9; ++j) ++count;
        most = std::max(most, count);
    }
    return most;
}

TEST(HumanAutopilot, ActsOnWhatItSawAReactionAgoWithinTheLimitsOfItsHands) {
    const HumanLimits limits;
    ContentWorld content;
    HeadlessDevice& device = content.world.device;
    // The world and the pilot both get fixed seeds, so that the run can be repeated.
    content.world.engine.random.Seed(3);
    content.world.engine.settings.SetInt("tutorialDone", 1);
    device.keepRecords = false;
    Autopilot pilot(content.refs, device, limits, 3);

    std::deque<Sight> sights;
    int aims = 0;
    int staleAims = 0;  // aimed at a place the thing has left since
    int unseenAims = 0;
    float handRoll = 0.0f;
    float fastestTurn = 0.0f;  // degrees per frame
    device.beforeFrame = [&](long) {
        const double now = device.RealTimeSinceStartup();
        // The view is taken before the pilot acts, so the last entry is what stands there in this
        // very frame.
        sights.push_back(Look(content.refs, now));
        // The views kept must reach back further than the reaction time. Otherwise no old enough
        // view is found and every aim counts as unseen.
        if (sights.size() > 60) sights.pop_front();
        pilot.BeforeFrame();
        // Reads the hand's angle back from the gravity it produced: x = -1 is a roll of 90
        // degrees, x = 0.5 one of -45. This comes before the early return below, so turning
        // without a target is measured as well.
        const float roll = -90.0f * device.gravity.x;
        fastestTurn = std::max(fastestTurn, std::fabs(roll - handRoll));
        handRoll = roll;
        const std::optional<Vector2> target = pilot.Aiming().Target();
        if (!target) return;
        ++aims;
        // The newest view at least a reaction old must show something exactly there.
        const Sight* recalled = nullptr;
        for (auto it = sights.rbegin(); it != sights.rend(); ++it) {
            // The small allowance keeps a view that is exactly one reaction old from being missed
            // through rounding.
            if (now - it->time >= limits.reaction - 1e-6) {
                recalled = &*it;
                break;
            }
        }
        if (recalled == nullptr || !Holds(*recalled, *target)) ++unseenAims;
        // Not a failure but evidence of the delay: a pilot that aimed at present positions would
        // leave this count at zero.
        if (!Holds(sights.back(), *target)) ++staleAims;
    };

    std::vector<double> taps[2];
    const GameManager& flow = *content.refs.gameManager;
    while (flow.state != GameState_t::GameOver && flow.sessionTime < 120.0f) {
        content.world.Step();
        // Touches outside a session are not counted against the tap rate.
        if (flow.state != GameState_t::Session) continue;
        for (const Touch& touch : content.world.engine.input.Touches()) {
            // A finger held down or sliding counts once, when it lands.
            if (touch.phase != TouchPhase::Began) continue;
            // The half of the screen decides the thumb: index 0 is left, index 1 right, and a
            // touch exactly in the middle counts as right.
            taps[touch.position.x < static_cast<float>(device.screenWidth) / 2.0f ? 0 : 1].push_back(
                device.RealTimeSinceStartup());
        }
    }

    // Without a good number of aims, "no unseen aims" would hold even for a pilot that did
    // nothing. The minimum of taps below serves the same purpose.
    ASSERT_GT(aims, 1000);
    EXPECT_EQ(unseenAims, 0) << "of " << aims << " aims";
    EXPECT_GT(staleAims, 0) << "moving things should be aimed at where they were";
    // A speed in degrees per second becomes a limit per frame, for example 240 / 60 = 4 degrees.
    // The factor allows for float rounding.
    EXPECT_LE(fastestTurn, limits.rollSpeed * device.frameTime * 1.0001f);
    EXPECT_GT(fastestTurn, limits.rollSpeed * device.frameTime * 0.5f) << "the hand should hurry at times";
    for (const std::vector<double>& thumb : taps) {
        ASSERT_GT(thumb.size(), 20u);
        EXPECT_LE(MostTapsInASecond(thumb), static_cast<int>(limits.tapRate));
    }
}

}  // namespace
}  // namespace twintilt::testing
