/*
 * Checks that the soak monitor stays quiet on a sound session and reports a broken one with a
 * telling text. The shared fixture lets the autopilot play until the session is 20 s old, with the
 * monitor looking on after each step. One test then damages the pools, spawn angles or event
 * subscriptions by hand and asks the monitor at once; the other lets the process grow and compares
 * its memory at the end of the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/SpawnAngleManager.h"
#include "flow/GameManager.h"
#include "flow/MainMenuManager.h"
#include "monitor/SoakMonitor.h"
#include "platform/GameObject.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Listens to enemy shots, as a second enemy manager would.
struct Listener : Object {
    void OnShot(Object* /*sender*/, const ShootingEventArgs* /*e*/) {}
};

// A session some seconds in, with enemies standing, watched from now on.
struct WatchedSession {
    ContentWorld content;
    Autopilot pilot{content.refs, content.world.device};
    Listener listener;
    std::optional<SoakMonitor> monitor;

    // The order matters: the autopilot has to be hooked in before frames run, and Step() uses the
    // monitor, so the monitor must exist before the loop. The hook keeps `this`, so a
    // WatchedSession must stay where it was built.
    WatchedSession() {
        content.world.engine.settings.SetInt("tutorialDone", 1);
        content.world.device.beforeFrame = [this](long) { pilot.BeforeFrame(); };
        monitor.emplace(content.refs);
        const GameManager& flow = *content.refs.gameManager;
        while (flow.state != GameState_t::Session || flow.sessionTime < 20.0f) Step();
    }
    std::optional<std::string> Step() {
        content.world.Step();
        return monitor->AfterFrame(content.world.device.RealTimeSinceStartup());
    }
    // An active enemy with a negative spawnAngle is passed over, because the angle case needs an
    // angle that is really taken.
    [[nodiscard]] Enemy* StandingEnemy() const {
        for (Enemy* enemy : content.refs.enemyPool->enemies) {
            if (enemy->IsActive() && enemy->spawnAngle >= 0) return enemy;
        }
        return nullptr;
    }
};

TEST(SoakMonitor, NamesEachBrokenPromiseAfterTheFrameThatBrokeIt) {
    struct Case {
        const char* expected;
        std::function<void(WatchedSession&)> breakIt;
    };
    const Case cases[] = {
        {"is free twice",
         [](WatchedSession& s) {
             std::vector<int>& left = s.content.refs.spawnAngleManager->spawnAnglesLeft;
             left.push_back(left.front());
         }},
        {"which is free",
         [](WatchedSession& s) {
             // The angle belongs to a standing enemy, so putting it on a free list makes it taken
             // and free at the same time.
             s.content.refs.spawnAngleManager->spawnAnglesRight.push_back(s.StandingEnemy()->spawnAngle);
         }},
        {"is free but shown",
         [](WatchedSession& s) {
             // Switches on the first idle projectile through its game object, so it is shown
             // without having been taken from the pool.
             for (PooledSprite* shot : s.content.refs.enemyManager->projectilePool->pooledSprites) {
                 if (shot->IsActive()) continue;
                 shot->gameObject().SetActive(true);
                 return;
             }
         }},
        {"menu start: ",
         [](WatchedSession& s) {
             GameManager* flow = s.content.refs.gameManager;
             auto& start = s.content.refs.mainMenuManager->OnStartGame;
             start.Subscribe<&GameManager::MainMenuManager_OnStartGame>(flow);
             start.Subscribe<&GameManager::MainMenuManager_OnStartGame>(flow);
         }},
        {" shot: 3 subscriptions, at most 1",
         [](WatchedSession& s) {
             // A standing enemy is expected to have one subscriber already; the two added here
             // make the 3 of the message.
             Enemy* enemy = s.StandingEnemy();
             enemy->OnShot.Subscribe<&Listener::OnShot>(&s.listener);
             enemy->OnShot.Subscribe<&Listener::OnShot>(&s.listener);
         }},
    };
    for (const Case& c : cases) {
        WatchedSession session;
        ASSERT_EQ(session.Step(), std::nullopt) << "a sound session breaks nothing";
        ASSERT_NE(session.StandingEnemy(), nullptr);
        c.breakIt(session);
        // The monitor is asked without another world step, so no game code runs between the damage
        // and the check.
        const std::optional<std::string> broken = session.monitor->AfterFrame(20.0);
        ASSERT_TRUE(broken.has_value()) << c.expected;
        EXPECT_NE(broken->find(c.expected), std::string::npos) << *broken;
    }
}

TEST(SoakMonitor, ComparesResidentMemoryAtTheEndWithTenMinutesIn) {
    if (!std::filesystem::exists("/proc/self/statm")) GTEST_SKIP() << "no resident size on this system";
    WatchedSession session;
    // No frame has reached kMemoryBaseline yet, so there is no earlier size to compare with. The
    // next line passes that time by hand instead of playing ten minutes.
    EXPECT_EQ(session.monitor->Finish(), std::nullopt) << "a run shorter than ten minutes is not compared";
    ASSERT_EQ(session.monitor->AfterFrame(SoakMonitor::kMemoryBaseline), std::nullopt);
    EXPECT_EQ(session.monitor->Finish(), std::nullopt);

    // Filling with 1 writes to the memory, which makes its pages resident; eight times the margin
    // stands well clear of other changes in the process's size.
    std::vector<char> grown(8 * SoakMonitor::kMemoryMargin, 1);
    const std::optional<std::string> broken = session.monitor->Finish();
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("resident memory grew"), std::string::npos) << *broken;
    // Reading the vector after Finish() keeps it in use past the measurement.
    EXPECT_EQ(grown.back(), 1);
}

}  // namespace
}  // namespace twintilt::testing
