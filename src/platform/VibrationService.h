#pragma once

namespace twintilt {

class Device;

// The device's vibration motor.
class VibrationService {
public:
    explicit VibrationService(Device& device) : output(&device) {}
    void Vibrate(int milliseconds);

private:
    Device* output;
};

}  // namespace twintilt
