#pragma once

#include <string>

#include "backends/headless/HeadlessDevice.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace twintilt::testing {

// A headless device, an engine and an empty scene, stepped by hand at 60 frames per second.
//   TestWorld world;
//   auto& thing = world.Create("thing").AddComponent<Thing>();
//   world.Step();                         // Awake, Start, Update
//   world.Tap(100, 200); world.Step();
struct TestWorld {
    HeadlessDevice device;
    Engine engine{device};
    Scene scene{engine};

    GameObject& Create(std::string name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(std::move(name), parent);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.RunFrame();
    }
    // Whole frames of the device's frame time covering `seconds` (rounded to the nearest frame).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / device.frameTime + 0.5f)); }

    // A touch in the next frame, in screen pixels from the bottom left.
    void Touch(int fingerId, TouchPhase phase, float x, float y) {
        device.QueueTouch({fingerId, phase, {x, y}});
    }
    // Began in the next frame, ended in the one after.
    void Tap(float x, float y, int fingerId = 0) {
        Touch(fingerId, TouchPhase::Began, x, y);
        Step();
        Touch(fingerId, TouchPhase::Ended, x, y);
    }
    void Key(KeyCode key, bool down) { device.SetKey(key, down); }

    // Steps until `done` holds, at most `seconds` of frames; true when it came.
    template <typename Done>
    bool StepUntil(Done done, float seconds) {
        const int frames = static_cast<int>(seconds / device.frameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // How often the sound group was played so far.
    [[nodiscard]] int SoundCount(const std::string& group) const {
        int count = 0;
        for (const auto& sound : device.sounds) count += sound.group == group ? 1 : 0;
        return count;
    }
};

}  // namespace twintilt::testing
