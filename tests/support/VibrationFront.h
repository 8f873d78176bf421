#pragma once

#include "flow/Vibration.h"
#include "platform/Engine.h"

namespace twintilt::testing {

// The class-wide vibration front points at a world's engine while a rig lives, and is reset when the
// rig goes so that the next test starts from no service. Declare it after the world it points into.
class VibrationFront {
public:
    explicit VibrationFront(Engine& engine) {
        Vibration::SetService(&engine.vibration);
        Vibration::SetVibration(true);
    }
    VibrationFront() = default;  // reset only: for scenes that set the front themselves
    ~VibrationFront() {
        Vibration::SetVibration(false);
        Vibration::SetService(nullptr);
    }
    VibrationFront(const VibrationFront&) = delete;
    VibrationFront& operator=(const VibrationFront&) = delete;
};

}  // namespace twintilt::testing
