#pragma once

#include <cstdint>

#include "platform/DelayedCalls.h"
#include "platform/DrawListBuilder.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SessionStart.h"
#include "platform/Settings.h"
#include "platform/SoundEffects.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include "platform/VibrationService.h"

namespace twintilt {

class Device;

// Every engine service the game reaches, each always working (the Device decides where output
// goes). One per run; it outlives the Scene that holds it.
class Engine {
public:
    explicit Engine(Device& device, std::uint64_t seed = 1);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] Device& device() const { return *output; }
    // Desktop testing aids (debug keys, frame-rate readout) run only in development builds.
    [[nodiscard]] bool isDevelopmentBuild() const { return developmentBuild; }
    void SetDevelopmentBuild(bool value) { developmentBuild = value; }
    // Frame step 3, after creation: sets up the session asked for in the frame before, after
    // re-seeding the game's generator and telling the Device.
    void SetUpRequestedSession();

private:
    Device* output;
    bool developmentBuild;

public:
    Time time;
    Input input;
    Random random;
    SessionStart sessions;
    Log log;
    Settings settings;
    DelayedCalls delayedCalls;
    Tweens tweens;
    SoundEffects sfx;
    VibrationService vibration;
    GameServices gameServices;
    // The frame's drawing as data, built only while the Device asks for it.
    DrawListBuilder draws;
};

}  // namespace twintilt
