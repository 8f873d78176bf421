#include "platform/Engine.h"

#include "platform/Device.h"

namespace twintilt {

Engine::Engine(Device& device, std::uint64_t seed)
    : output(&device),
      developmentBuild(TWINTILT_DEVELOPMENT_BUILD != 0),
      random(seed),
      log{device},
      settings(device.Settings()),
      sfx(device, random),
      vibration(device),
      gameServices(device.GameServicesService()) {}

}  // namespace twintilt
