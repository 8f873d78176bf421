#pragma once

namespace twintilt {

class VibrationService;

// The game's single front to the vibration motor; carries the vibration option.
class Vibration {
public:
    static void SetVibration(bool active) { isActive = active; }
    [[nodiscard]] static bool IsActive() { return isActive; }
    // Vibrates for `seconds` (truncated to whole milliseconds) when on and seconds > 0.
    static void Vibrate(float seconds);
    // The motor the class-wide calls reach; set once by the content when the scene is built.
    static void SetService(VibrationService* service) { motor = service; }

private:
    static inline bool isActive = false;
    static inline VibrationService* motor = nullptr;
};

}  // namespace twintilt
