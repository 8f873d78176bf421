#include "flow/Vibration.h"

#include "platform/VibrationService.h"

namespace twintilt {

void Vibration::Vibrate(float seconds) {
    if (seconds <= 0.0f || !isActive || motor == nullptr) return;
    motor->Vibrate(static_cast<int>(seconds * 1000.0f));
}

}  // namespace twintilt
