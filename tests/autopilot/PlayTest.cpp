#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "combat/PlayerActor.h"
#include "content/DataFile.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "flow/MainMenuManager.h"
#include "platform/Engine.h"
#include "support/ContentWorld.h"
#include "tutorial/TutorialManager.h"

namespace twintilt::testing {
namespace {

[[nodiscard]] int Sounds(const ContentWorld& content, const std::string& group) {
    return content.world.SoundCount(group);
}

[[nodiscard]] int HighestActiveRank(const GameSceneRefs& refs) {
    int rank = -1;
    for (const Enemy* enemy : refs.enemyManager->enemyPool->enemies) {
        if (enemy->IsActive()) rank = std::max(rank, enemy->spawnRank);
    }
    return rank;
}

void ReachMenu(ContentWorld& content) {
    ASSERT_TRUE(content.StepUntil([&] { return content.refs.mainMenuManager->isActive; }, 12.0f));
}

// Hands the device to the autopilot before every frame.
void Fly(ContentWorld& content, Autopilot& pilot) {
    content.world.device.beforeFrame = [&pilot](long) { pilot.BeforeFrame(); };
}

// The content's balance as a quick player meets it: it lives through the first minute, meets more
// enemies and stronger kinds afterwards, and earns weapons along the way.
class SteadyPlay : public ::testing::TestWithParam<int> {};

TEST_P(SteadyPlay, SurvivesTheFirstMinuteWhileThePressureRises) {
    ContentWorld content;
    content.world.engine.sessions.SetNextSeed(static_cast<std::uint64_t>(GetParam()));
    content.world.engine.settings.SetInt("tutorialDone", 1);
    ReachMenu(content);
    ASSERT_TRUE(content.Press("start"));
    const GameManager& flow = *content.refs.gameManager;
    ASSERT_TRUE(content.StepUntil([&] { return flow.state == GameState_t::Session; }, 5.0f));
    ASSERT_EQ(content.world.engine.sessions.Seed(), static_cast<std::uint64_t>(GetParam()));

    Autopilot pilot(content.refs, content.world.device);
    Fly(content, pilot);
    int mostInFirstMinute = 0;
    // Enemies alive summed over frames, before and after the first minute.
    double aliveInFirstMinute = 0.0;
    double aliveAfterwards = 0.0;
    int framesInFirstMinute = 0;
    int framesAfterwards = 0;
    int highestRankAfterwards = -1;
    int weaponsPickedUp = 0;
    int mostTweens = 0;
    bool carrying = false;
    while (flow.state != GameState_t::GameOver && flow.sessionTime < 120.0f) {
        content.world.Step();
        mostTweens = std::max(mostTweens, content.world.engine.tweens.ActiveCount());
        const int active = content.refs.enemyManager->GetTotalActiveEnemies();
        if (flow.sessionTime < 60.0f) {
            mostInFirstMinute = std::max(mostInFirstMinute, active);
            aliveInFirstMinute += active;
            ++framesInFirstMinute;
        } else {
            aliveAfterwards += active;
            ++framesAfterwards;
            highestRankAfterwards = std::max(highestRankAfterwards, HighestActiveRank(content.refs));
        }
        const bool nowCarrying =
            content.refs.playerOne->weapon != nullptr || content.refs.playerTwo->weapon != nullptr;
        weaponsPickedUp += nowCarrying && !carrying ? 1 : 0;
        carrying = nowCarrying;
    }
    EXPECT_GE(flow.sessionTime, 60.0f) << "died in the first minute";
    EXPECT_GE(mostInFirstMinute, 2);
    ASSERT_GT(framesAfterwards, 0);
    EXPECT_GT(aliveAfterwards / framesAfterwards, aliveInFirstMinute / framesInFirstMinute);
    EXPECT_GE(highestRankAfterwards, 2);
    EXPECT_GE(Sounds(content, "enemyKill"), 15);
    EXPECT_GE(weaponsPickedUp, 1);
    // The reserved tween slots cover the busiest moment, so play never grows the pool.
    EXPECT_LT(mostTweens,
              DataFile::Load(ContentWorld::DataDirectory(), "scene.json").Root().Int("tweenSlots"));
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, SteadyPlay, ::testing::Values(1, 2, 3));

// The tutorial can be played through with this content: both spins, a projectile shot down by the
// right shooter, a block by the left one; then a session follows and the flag is stored.
TEST(Tutorial, CanBePlayedThroughIntoASession) {
    ContentWorld content(GameSceneOptions{true, {}});
    const GameManager& flow = *content.refs.gameManager;
    const TutorialManager& tutorial = *content.refs.tutorialManager;
    Autopilot pilot(content.refs, content.world.device);
    Fly(content, pilot);
    using Status = TutorialManager::TutorialStatus;
    std::vector<Status> seen;
    for (int frame = 0; frame < 60 * 90 && flow.state != GameState_t::Session; ++frame) {
        if (flow.state == GameState_t::Tutorial && (seen.empty() || seen.back() != tutorial.status)) {
            seen.push_back(tutorial.status);
        }
        content.world.Step();
    }
    EXPECT_EQ(seen, (std::vector<Status>{Status::None, Status::FirstSpin, Status::SecondSpin,
                                         Status::ShootProjectile, Status::BlockProjectile, Status::Done}));
    EXPECT_EQ(flow.state, GameState_t::Session);
    EXPECT_EQ(content.world.engine.settings.GetInt("tutorialDone", 0), 1);
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace twintilt::testing
