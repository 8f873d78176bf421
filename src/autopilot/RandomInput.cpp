#include "autopilot/RandomInput.h"

#include <algorithm>
#include <cmath>

#include "backends/headless/HeadlessDevice.h"
#include "content/GameScene.h"
#include "flow/GameManager.h"
#include "platform/Engine.h"

namespace twintilt {

namespace {

constexpr float kMaxRoll = 90.0f;                   // degrees
constexpr float kTurnSpeed = 120.0f;                // degrees per second
constexpr float kNewAimRate = 1.0f;                 // new tilts per second
constexpr float kFlatRate = 1.0f / 60;              // times per second a wild spell lays the device down
constexpr float kTapRate = 6.0f;                    // taps per second in a wild spell
constexpr float kWildPressRate = 0.5f;              // presses of a live button per second, wild
constexpr float kSteadyPressRate = 1.0f / 90;       // and while the autopilot plays
constexpr float kAwayRate = 1.0f / 120;             // losses of focus per second
constexpr float kWildShare = 0.3f;                  // chance that the next spell is wild
constexpr std::uint64_t kSeedSalt = 0x5eed50a4ULL;  // keeps this generator apart from the game's
constexpr int kFirstFinger = 1 << 30;               // taps use finger ids of their own

}  // namespace

RandomInput::RandomInput(const GameSceneRefs& sceneRefs, HeadlessDevice& headless, std::uint64_t seed)
    : refs(&sceneRefs),
      device(&headless),
      random(seed ^ kSeedSalt),
      pilot(sceneRefs, headless),
      taps(headless, kFirstFinger) {}

void RandomInput::Tilt(float deltaTime) {
    if (Chance(kNewAimRate, deltaTime)) wantedRoll = random.Range(-kMaxRoll, kMaxRoll);
    const float turn = kTurnSpeed * deltaTime;
    roll += std::clamp(wantedRoll - roll, -turn, turn);
    if (flatFor <= 0.0f && Chance(kFlatRate, deltaTime)) flatFor = random.Range(2.0f, 8.0f);
    flatFor -= deltaTime;
    const float x = -roll / kMaxRoll;
    const float upright = std::sqrt(std::max(0.0f, 1.0f - x * x));
    // Lying flat, gravity points mostly out of the back of the screen.
    device->gravity = flatFor > 0.0f ? Vector3{x * 0.3f, -upright * 0.3f, -0.9f} : Vector3{x, -upright, 0.0f};
}

void RandomInput::PressSomeButton() {
    int live = 0;
    for (const NamedButton& button : refs->buttons) live += button.IsLive() ? 1 : 0;
    if (live == 0) return;
    int pick = random.Range(0, live);
    for (const NamedButton& button : refs->buttons) {
        if (button.IsLive() && pick-- == 0) {
            taps.Press(button);
            return;
        }
    }
}

void RandomInput::Focus(float deltaTime) {
    if (awayFor > 0.0f) {
        awayFor -= deltaTime;
        if (awayFor <= 0.0f) device->QueueFocusChange(true);
    } else if (Chance(kAwayRate, deltaTime)) {
        awayFor = random.Range(0.2f, 3.0f);
        device->QueueFocusChange(false);
    }
}

void RandomInput::BeforeFrame() {
    // A session's draws start from its seed, as the game's do.
    if (const SessionStart& sessions = refs->gameManager->engine().sessions; sessions.IsRequested())
        random.Seed(sessions.UpcomingSeed() ^ kSeedSalt);
    taps.Lift();
    const float deltaTime = device->frameTime;
    spellLeft -= deltaTime;
    if (spellLeft <= 0.0f) {
        wild = random.value() < kWildShare;
        spellLeft = wild ? random.Range(5.0f, 30.0f) : random.Range(20.0f, 180.0f);
    }
    if (wild) {
        Tilt(deltaTime);
        if (Chance(kTapRate, deltaTime)) {
            taps.At({random.Range(0.0f, static_cast<float>(device->screenWidth)),
                     random.Range(0.0f, static_cast<float>(device->screenHeight))});
        }
    } else {
        pilot.BeforeFrame();
    }
    if (Chance(wild ? kWildPressRate : kSteadyPressRate, deltaTime)) PressSomeButton();
    Focus(deltaTime);
}

}  // namespace twintilt
