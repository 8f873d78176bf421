/*
 * Hands vibration lengths in milliseconds to the device and filters out negative ones.
 */
#include "platform/VibrationService.h"

#include "platform/Device.h"

namespace twintilt {

void VibrationService::Vibrate(int milliseconds) {
    if (milliseconds >= 0) output->Vibrate(milliseconds);
}

}  // namespace twintilt
