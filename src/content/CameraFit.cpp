/*
 * Divides the half width by the aspect: 8 at aspect 1.6 gives size 5.
 */
#include "content/CameraFit.h"

#include "platform/Camera.h"

namespace twintilt {

void CameraFit::Fit() {
    if (target != nullptr) target->orthographicSize = halfWidth / target->aspect();
}

void CameraFit::Awake() { Fit(); }

void CameraFit::Update() { Fit(); }

}  // namespace twintilt
