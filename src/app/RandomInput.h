#pragma once

#include <cstdint>

#include "app/Taps.h"
#include "platform/Random.h"

namespace twintilt {

class HeadlessDevice;
struct GameSceneRefs;

// Random play for soak runs (`twintilt sim --random-input`): the device's tilt wanders and now
// and then lies flat long enough for the tilt warning; fingers tap anywhere, and sometimes on a
// button that is live, so every screen is reached; the window now and then loses focus for a
// moment. It has its own generator, seeded from the run's seed, and leaves the game's alone. The
// scene and the device must outlive it.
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

    const GameSceneRefs* refs;
    HeadlessDevice* device;
    Random random;
    float roll = 0.0f;        // degrees the device is held at
    float wantedRoll = 0.0f;  // degrees it turns towards
    float flatFor = 0.0f;     // seconds it still lies flat
    float awayFor = 0.0f;     // seconds the window still lacks focus
    Taps taps;
};

}  // namespace twintilt
