#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/Weapon.h"
#include "platform/GameObject.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

struct ShotCounter : Object {
    int shots = 0;
    void OnShot(Object* /*sender*/, const ShootingEventArgs* /*args*/) { ++shots; }
};

struct Fire {
    int taps = 0;  // taps made while the shooter could shoot
    int shots = 0;
};

// Both shooters of the real rig, rolled so each fires at a corner of the flight limits (the
// longest flights), tapped on every frame after each cooldown for `seconds`; no enemy is out,
// so no shot ends early.
std::vector<Fire> TapAfterEveryCooldown(float frameTime, const std::string& weaponName, float seconds) {
    ContentWorld content;
    TestWorld& world = content.world;
    world.device.frameTime = frameTime;
    world.Step(2);
    // A roll of 45 degrees: the right shooter aims at the top right corner, the left at the bottom left.
    world.device.SetGravity({-0.5f, -std::sqrt(0.75f), 0.0f});
    content.refs.gameScreen->SetActive(true);  // the play field the shots fly in, as in a session
    PlayerManager& manager = *content.refs.playerManager;
    manager.Activate();
    manager.CanStartShooting();
    const float& roll = content.refs.gyro->eulerAngles.z;
    for (int frame = 0; frame < 1000 && std::fabs(roll - 45.0f) > 0.05f; ++frame) world.Step();
    EXPECT_NEAR(roll, 45.0f, 0.05f);

    PlayerActor* shooters[2] = {content.refs.playerOne, content.refs.playerTwo};
    for (Weapon* weapon : content.refs.weapons) {
        if (weapon->gameObject().name != "weapon_" + weaponName) continue;
        for (PlayerActor* shooter : shooters) shooter->SetWeapon(weapon);
    }
    ShotCounter counters[2];
    for (int i = 0; i < 2; ++i) shooters[i]->OnShot.Subscribe<&ShotCounter::OnShot>(&counters[i]);

    std::vector<Fire> fire(2);
    const float x[2] = {world.device.screenWidth * 0.1f, world.device.screenWidth * 0.9f};
    const float y = world.device.screenHeight * 0.5f;
    int finger = 0;
    std::vector<int> lifted;
    const int frames = static_cast<int>(seconds / frameTime);
    for (int frame = 0; frame < frames; ++frame) {
        for (int id : lifted) world.Touch(id, TouchPhase::Ended, 0.0f, y);
        lifted.clear();
        // The first new touch of a frame decides for both sides, so one side taps per frame,
        // taking turns when both are ready.
        for (int turn = 0; turn < 2; ++turn) {
            const int i = (frame + turn) % 2;
            if (!shooters[i]->CanShoot()) continue;
            ++fire[i].taps;
            world.Touch(finger, TouchPhase::Began, x[i], y);
            lifted.push_back(finger++);
            break;
        }
        world.Step();
    }
    for (int i = 0; i < 2; ++i) {
        fire[i].shots = counters[i].shots;
        // Still the weapon's shots at the end, not the shooter's own after it ran out.
        if (!weaponName.empty()) {
            EXPECT_NE(shooters[i]->weapon, nullptr);
        }
    }
    return fire;
}

TEST(ShotPool, NoTapAfterACooldownIsDroppedWithAnyWeaponAtAnyFrameRate) {
    struct Case {
        const char* weapon;  // "" for the shooters' own shots
        float seconds;       // several flights of the longest shot, within the weapon's time
    };
    const std::vector<Case> cases{{"", 12.0f}, {"rapid", 5.5f}, {"lance", 6.5f}, {"rocket", 6.5f}};
    // Frames of a fast, the usual, a slow and a very slow device; at the last the lance's cooldown
    // rounds to whole frames with almost nothing to spare while its flight rounds up by a frame.
    for (const float frameTime : {1.0f / 240.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.0441f}) {
        for (const Case& c : cases) {
            const std::vector<Fire> fire = TapAfterEveryCooldown(frameTime, c.weapon, c.seconds);
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(std::string("weapon \"") + c.weapon + "\", frame time " +
                             std::to_string(frameTime) + (side == 0 ? ", left" : ", right"));
                EXPECT_GT(fire[side].taps, 10);
                EXPECT_EQ(fire[side].shots, fire[side].taps);
            }
        }
    }
}

}  // namespace
}  // namespace twintilt::testing
