/*
 * Wires the services to one Device and one starting seed, and hands a session's seed to the random
 * generator first, then to the Device.
 */
#include "platform/Engine.h"

#include "platform/Device.h"

namespace twintilt {

// Members initialise in declaration order, so random must stay declared before sfx, which receives
// it here.
Engine::Engine(Device& device, std::uint64_t seed)
    : output(&device),
      developmentBuild(TWINTILT_DEVELOPMENT_BUILD != 0),
      random(seed),
      sessions(seed),
      log{device},
      settings(device.Settings()),
      sfx(device, random),
      vibration(device),
      gameServices(device.GameServicesService()) {}

void Engine::SetUpRequestedSession() {
    sessions.RunRequested([this](std::uint64_t seed) {
        random.Seed(seed);
        output->SessionSetUp(seed);
    });
}

}  // namespace twintilt
