/*
 * Runs the steps of one frame in a fixed order, on parts looked up once through the scene's engine
 * and kept as plain pointers.
 */
#include "content/GameFrame.h"

#include "content/GameScene.h"
#include "content/LeaderboardScreen.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameServicesBackend.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace twintilt {

GameFrame::GameFrame(Scene& gameScene, const GameSceneRefs& refs)
    : scene(&gameScene),
      input(&gameScene.engine().input),
      services(&gameScene.engine().device().GameServicesService()),
      leaderboard(refs.leaderboardScreen) {}

void GameFrame::Run() {
    scene->RunFrame();
    if (leaderboard) {
        bool touchBegan = false;
        // One new touch is enough, even among others that are still held.
        for (const Touch& touch : input->Touches()) touchBegan |= touch.phase == TouchPhase::Began;
        leaderboard->AfterFrame(*services, touchBegan);
    }
    services->AfterFrame();
}

}  // namespace twintilt
