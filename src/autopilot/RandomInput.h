#pragma once

#include <cstdint>

#include "autopilot/Autopilot.h"
#include "autopilot/Taps.h"
#include "platform/Random.h"

namespace twintilt {

class HeadlessDevice;
struct GameSceneRefs;

// Input for soak runs (`twintilt sim --random-input`): spells of random play between spells of
// steady play, so that sessions both end at once and last long enough to meet every kind of
// enemy. Random play tilts the device this way and that, now and then lays it flat long enough
// for the tilt warning, taps anywhere and presses whatever button is live; steady play is the
// autopilot's. Either may press a button or lose focus for a moment. It has its own generator,
// seeded from the run's seed, and leaves the game's alone. The scene and device must outlive it.
class RandomInput {
public:
    RandomInput(const GameSceneRefs& refs, HeadlessDevice& device, std::uint64_t seed);
    RandomInput(const RandomInput&) = delete;
    RandomInput& operator=(const RandomInput&) = delete;

    // Sets this frame's input; call it from the device's beforeFrame.
    void BeforeFrame();

private:
    void Tilt(float deltaTime);
    void PressSomeButton();
    void Focus(float deltaTime);
    [[nodiscard]] bool Chance(float perSecond, float deltaTime) {
        return random.value() < perSecond * deltaTime;
    }

    const GameSceneRefs* refs;
    HeadlessDevice* device;
    Random random;
    Autopilot pilot;
    Taps taps;
    bool wild = true;         // in a spell of random play
    float spellLeft = 0.0f;   // seconds
    float roll = 0.0f;        // degrees the device is held at
    float wantedRoll = 0.0f;  // degrees it turns towards
    float flatFor = 0.0f;     // seconds it still lies flat
    float awayFor = 0.0f;     // seconds the window still lacks focus
};

}  // namespace twintilt
