#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "backends/headless/HeadlessDevice.h"
#include "content/GameScene.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "enemies/Enemy.h"
#include "flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/InputFeed.h"
#include "platform/Transform.h"
#include "tutorial/TutorialManager.h"

namespace twintilt {

namespace {

constexpr float kTapHeight = 0.3f;  // share of the screen height, well inside the shooting area
constexpr float kTapInset = 0.1f;   // share of the screen width from the side
constexpr int kFirstFinger = 1000;  // taps use finger ids of their own

// Degrees from +x of where an enemy stands, or nothing while it is away.
std::optional<float> AngleOf(const Enemy* enemy) {
    if (enemy == nullptr || !enemy->IsActive()) return std::nullopt;
    const Vector3 position = enemy->transform().position();
    return detmath::Atan2(position.y, position.x) * math::kRad2Deg;
}

}  // namespace

Autopilot::Autopilot(const GameSceneRefs& sceneRefs, HeadlessDevice& headless,
                     const std::optional<HumanLimits>& human, std::uint64_t seed)
    : Autopilot(sceneRefs, headless, headless.frameTime, human, seed) {}

Autopilot::Autopilot(const GameSceneRefs& sceneRefs, InputFeed& feed, float frameTime,
                     const std::optional<HumanLimits>& human, std::uint64_t seed)
    : refs(&sceneRefs),
      device(&feed),
      aim(sceneRefs, human, seed, frameTime),
      startButton(sceneRefs.Button("start")),
      dailyButton(sceneRefs.Button("daily")),
      retryButton(sceneRefs.Button("gameover.retry")),
      resumeButton(sceneRefs.Button("pause.back")),
      tiltBackButton(sceneRefs.Button("tilt.back")),
      optionsBackButton(sceneRefs.Button("options.back")),
      taps(feed, kFirstFinger) {}

bool Autopilot::PressWhenLive(const NamedButton* button) {
    if (button == nullptr || framesSincePress < kPressAgain || !taps.Press(*button)) return false;
    framesSincePress = 0;
    return true;
}

AutopilotAim::Rules Autopilot::TutorialRules() const {
    using Status = TutorialManager::TutorialStatus;
    const TutorialManager& tutorial = *refs->tutorialManager;
    AutopilotAim::Rules rules;
    switch (tutorial.status) {
        case Status::FirstSpin:
            // The sign says which way to roll; the enemy may stand beyond the screen's edge.
            rules.restAngle = AngleOf(tutorial.enemy1);
            break;
        case Status::SecondSpin:
            rules.restAngle = AngleOf(tutorial.enemy2);
            break;
        case Status::ShootProjectile:
            // Lined up with the enemy, shooting only its shots.
            rules.shootEnemies = false;
            rules.shootPickups = false;
            rules.restAngle = AngleOf(tutorial.enemy1);
            break;
        case Status::BlockProjectile:
            rules.fire = false;
            rules.restAngle = AngleOf(tutorial.enemy2);
            break;
        case Status::None:
        case Status::Done:
            rules.fire = false;
            break;
    }
    return rules;
}

void Autopilot::Play(const AutopilotAim::Rules& rules) {
    const AutopilotAim::Plan plan = aim.Next(rules);
    const float x = std::clamp(plan.gravityX, -1.0f, 1.0f);
    device->SetGravity({x, -std::sqrt(1.0f - x * x), 0.0f});
    if (plan.tap == AutopilotAim::Side::None) return;
    const Vector2 screen = device->ScreenSize();
    const float side = plan.tap == AutopilotAim::Side::Right ? 1.0f - kTapInset : kTapInset;
    taps.At({screen.x * side, screen.y * kTapHeight});
}

void Autopilot::BeforeFrame() {
    if (const SessionStart& sessions = refs->gameManager->engine().sessions; sessions.IsRequested())
        aim.NewSession(sessions.UpcomingSeed());
    taps.Lift();
    ++framesSincePress;
    // The options screen, wherever it was opened, is left first.
    if (PressWhenLive(optionsBackButton)) return;
    switch (refs->gameManager->state) {
        case GameState_t::MainMenu:
            PressWhenLive(daily ? dailyButton : startButton);
            break;
        case GameState_t::GameOver:
            if (retry) PressWhenLive(retryButton);
            break;
        case GameState_t::Tutorial:
            Play(TutorialRules());
            break;
        case GameState_t::TutorialDone:
        case GameState_t::Session:
            Play({});
            break;
        case GameState_t::Pause:
            // The tilt warning shows over the pause screen; its back leads to the pause screen.
            if (!PressWhenLive(tiltBackButton)) PressWhenLive(resumeButton);
            break;
        case GameState_t::Splash:
            break;
    }
}

}  // namespace twintilt
