#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ContentWorld.h"
#include "combat/Gyro.h"
#include "combat/PoolOfSprites.h"
#include "core/MathUtil.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "platform/Input.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "tutorial/TutorialManager.h"

namespace twintilt::testing {

// A steady player for whole-scene runs: it rolls the device until the shooters' line of fire
// crosses a chosen target and then taps that shooter's side a few times a second. Targets are
// the active enemies and pickups, the one closest to the current line first.
class Autopilot {
public:
    explicit Autopilot(ContentWorld& contentWorld) : content(contentWorld) {}

    static constexpr int kTapEvery = 6;  // frames between taps: 10 taps per second

    // One frame of play: aim, maybe tap, step.
    void Step() {
        const std::optional<float> target = Choose();
        bool fire = false;
        bool right = true;
        if (target) {
            right = std::cos(*target * math::kDeg2Rad) >= 0.0f;
            const float roll = Wrap(right ? *target : *target - 180.0f);
            Roll(roll);
            fire = std::fabs(Wrap(content.refs.gyro->eulerAngles.z - roll)) < 2.0f;
        }
        if (holdFire) fire = false;
        if (fingerDown) {
            content.world.Touch(0, TouchPhase::Ended, lastTap.x, lastTap.y);
            fingerDown = false;
        } else if (fire && ++sinceTap >= kTapEvery) {
            const int width = content.world.device.screenWidth;
            const int height = content.world.device.screenHeight;
            lastTap = {right ? width * 0.9f : width * 0.1f, height * 0.3f};
            content.world.Touch(0, TouchPhase::Began, lastTap.x, lastTap.y);
            fingerDown = true;
            sinceTap = 0;
        }
        content.world.Step();
    }

    // Aims at a fixed angle (degrees, counter-clockwise from +x) instead of choosing, when set.
    std::optional<float> fixedAim;
    bool holdFire = false;

private:
    // Degrees into (-180, 180].
    static float Wrap(float degrees) {
        while (degrees > 180.0f) degrees -= 360.0f;
        while (degrees <= -180.0f) degrees += 360.0f;
        return degrees;
    }

    static float AngleOf(Vector3 point) { return std::atan2(point.y, point.x) * math::kRad2Deg; }

    // The device tilt that makes the gyro settle on `roll` (degrees, -90..90).
    void Roll(float roll) {
        const float g = std::clamp(-roll / 90.0f, -1.0f, 1.0f);
        content.world.device.gravity = {g, -std::sqrt(std::max(0.0f, 1.0f - g * g)), 0.0f};
    }

    [[nodiscard]] std::optional<float> Choose() const {
        if (fixedAim) return fixedAim;
        std::vector<Vector3> targets;
        const GameSceneRefs& refs = content.refs;
        for (const Enemy* enemy : refs.enemyManager->enemyPool->enemies) {
            if (enemy->IsActive()) targets.push_back(enemy->transform().position());
        }
        for (const Enemy* enemy : {refs.tutorialManager->enemy1, refs.tutorialManager->enemy2}) {
            if (enemy->IsActive()) targets.push_back(enemy->transform().position());
        }
        for (const PoolOfPowerups* pool :
             {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
            for (const Powerup* pickup : pool->powerups) {
                if (pickup->IsActive()) targets.push_back(pickup->transform().position());
            }
        }
        std::optional<float> best;
        float bestDistance = 1000.0f;
        const float line = content.refs.gyro->eulerAngles.z;
        for (const Vector3& target : targets) {
            const float angle = AngleOf(target);
            // Either end of the line of fire counts.
            const float distance =
                std::min(std::fabs(Wrap(angle - line)), std::fabs(Wrap(angle - line - 180.0f)));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = angle;
            }
        }
        return best;
    }

    ContentWorld& content;
    bool fingerDown = false;
    int sinceTap = kTapEvery;
    Vector2 lastTap;
};

}  // namespace twintilt::testing
