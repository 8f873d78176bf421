/*
 * Turns a duration in seconds into whole milliseconds for the motor, dropping the request when
 * vibration is off or no motor is set.
 */
#include "flow/Vibration.h"

#include <limits>

#include "platform/VibrationService.h"

namespace twintilt {

void Vibration::Vibrate(float seconds) {
    // Written so that NaN is refused too.
    if (!(seconds > 0.0f) || !isActive || motor == nullptr) return;
    const float milliseconds = seconds * 1000.0f;
    // As a float the largest int rounds up to 2147483648, so the >= below also catches that value,
    // whose conversion to int would be undefined.
    constexpr float kLongest = static_cast<float>(std::numeric_limits<int>::max());
    motor->Vibrate(milliseconds >= kLongest ? std::numeric_limits<int>::max()
                                            : static_cast<int>(milliseconds));
}

}  // namespace twintilt
