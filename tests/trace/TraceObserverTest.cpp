/*
 * Lets the autopilot play the game scene while an observer writes a trace, then compares the trace
 * and the observer's snapshots with the state of the scene. A step runs one frame of the world and
 * then shows it to the observer; the events are read back from the same temporary file the writer
 * fills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "combat/PlayerActor.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "support/ContentWorld.h"
#include "trace/TraceObserver.h"
#include "trace/TraceWriter.h"
#include "tutorial/TutorialManager.h"

namespace twintilt::testing {
namespace {

using nlohmann::json;

// The real scene played by the autopilot, traced into a temporary file.
struct TracedGame {
    // The order matters: the pilot and the observer are built from `content`, and the writer needs
    // the open file.
    ContentWorld content;
    Autopilot pilot{content.refs, content.world.device};
    std::FILE* file = std::tmpfile();
    TraceWriter writer{file};
    TraceObserver observer{writer, content.refs, content.world.device};

    // The setting is made before the first frame. Without it the game goes through the tutorial,
    // which the second test needs.
    explicit TracedGame(bool tutorialDone) {
        if (tutorialDone) content.world.engine.settings.SetInt("tutorialDone", 1);
        content.world.device.beforeFrame = [this](long) { pilot.BeforeFrame(); };
    }
    ~TracedGame() { std::fclose(file); }
    TracedGame(const TracedGame&) = delete;
    TracedGame& operator=(const TracedGame&) = delete;

    // Tests step through here rather than through the world, since the observer would otherwise
    // miss the frame.
    void Step() {
        content.world.Step();
        observer.AfterFrame();
    }
    // The condition is tested before each frame and once more after the last, so a change in the
    // final frame still counts. The tests allow 60 * 30 = 1800 frames, 30 seconds at 60 frames per
    // second.
    template <typename Done>
    bool StepUntil(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // Reads the whole trace from its start, one JSON object a line. Reading on to the end of the
    // file matters: it leaves the position where the next trace line belongs, and C lets a stream
    // go from reading to writing there.
    [[nodiscard]] std::vector<json> GameEvents() const {
        std::vector<json> events;
        std::rewind(file);
        std::string line;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            if (c != '\n') {
                line.push_back(static_cast<char>(c));
                continue;
            }
            json parsed = json::parse(line);
            if (parsed["type"] == "game") events.push_back(std::move(parsed));
            line.clear();
        }
        return events;
    }
};

// An enemy can come in where a player shot is already flying (shots reach past the spawn circle)
// and die in the frame it appears: the trace still tells its spawn before its kill, and the
// shooter still gets the kill.
TEST(TraceObserver, AnEnemyKilledOnItsSpawnFrameIsReportedAndCredited) {
    TracedGame game(true);
    const GameManager& flow = *game.content.refs.gameManager;
    ASSERT_TRUE(game.StepUntil([&] { return flow.state == GameState_t::Session; }, 60 * 30));
    const std::vector<Enemy*>& pool = game.content.refs.enemyPool->enemies;
    // Remembers which pool members were out, so that the one switched on by Spawn can be told from
    // the rest.
    std::vector<bool> wasActive;
    for (const Enemy* enemy : pool) wasActive.push_back(enemy->IsActive());
    PlayerActor& shooter = *game.content.refs.playerTwo;
    const int killsBefore = shooter.EnemiesKilled();
    // Events up to here belong to earlier play and are skipped when the trace is searched below.
    const std::size_t eventsBefore = game.GameEvents().size();

    game.content.refs.enemyManager->Spawn();
    Enemy* spawned = nullptr;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i]->IsActive() && !wasActive[i]) spawned = pool[i];
    }
    ASSERT_NE(spawned, nullptr);
    const Vector3 at = spawned->transform().position();
    const json snapshot = game.observer.Snapshot();
    ASSERT_FALSE(snapshot["enemies"].empty());
    for (const json& listed : snapshot["enemies"]) EXPECT_FALSE(listed["tutorial"].get<bool>());

    // A shot strong enough for any enemy, standing where the enemy appears.
    auto& shot = *static_cast<Projectile*>(shooter.projectilePool->GetSprite());
    shot.hitPoints = 100;
    shot.movementVector = {1.0f, 0.0f};
    // With no speed the shot stays on the spot, so it meets the enemy in the very next frame.
    shot.movementSpeed = 0.0f;
    shot.Activate(at, {0.0f, 0.0f, 0.0f});
    shot.actor = &shooter;
    // The spawn and the kill both fall between two looks of the observer, which is the case under
    // test.
    game.Step();

    ASSERT_FALSE(spawned->IsActive());
    EXPECT_EQ(shooter.EnemiesKilled(), killsBefore + 1);
    // Its own spawn and kill, found by where they happened, in that order.
    const std::vector<json> events = game.GameEvents();
    std::vector<std::string> here;
    for (std::size_t i = eventsBefore; i < events.size(); ++i) {
        const json& e = events[i];
        if (e["event"] != "spawn" && e["event"] != "kill") continue;
        // The autopilot plays on, so other enemies may come or die in the same frame. An event
        // counts if it lies within 0.5 on both axes: for an enemy at x = 3, from 2.5 to 3.5.
        if (std::fabs(e["x"].get<float>() - at.x) > 0.5f || std::fabs(e["y"].get<float>() - at.y) > 0.5f)
            continue;
        here.push_back(e["event"].get<std::string>() + " " + e["kind"].get<std::string>());
    }
    ASSERT_EQ(here.size(), 2u);
    // "spawn " has six characters, so what follows is the kind, and the kill has to name the same
    // one.
    EXPECT_EQ(here[0].rfind("spawn ", 0), 0u) << here[0];
    EXPECT_EQ(here[1], "kill " + here[0].substr(6));
}

TEST(TraceObserver, SnapshotsListTheTutorialsEnemiesMarkedAsSuch) {
    TracedGame game(false);
    const TutorialManager& tutorial = *game.content.refs.tutorialManager;
    ASSERT_TRUE(game.StepUntil([&] { return tutorial.enemy1->IsActive(); }, 60 * 30));

    const json enemies = game.observer.Snapshot()["enemies"];
    // Play stopped on the frame enemy1 came out, so it is the one enemy to list; the position
    // checks below tie the entry to it.
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_TRUE(enemies[0]["tutorial"].get<bool>());
    EXPECT_NEAR(enemies[0]["x"].get<float>(), tutorial.enemy1->transform().position().x, 1e-4f);
    EXPECT_NEAR(enemies[0]["y"].get<float>(), tutorial.enemy1->transform().position().y, 1e-4f);
}

}  // namespace
}  // namespace twintilt::testing
