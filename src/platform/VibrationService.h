#pragma once

namespace twintilt {

class Device;

// The device's vibration motor. Every request of 0 ms or more reaches the Device (a motor may
// ignore 0 ms); negative durations are dropped.
class VibrationService {
public:
    explicit VibrationService(Device& device) : output(&device) {}
    void Vibrate(int milliseconds);

private:
    Device* output;
};

}  // namespace twintilt
