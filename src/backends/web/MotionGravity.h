#pragma once

#include <cmath>

#include "core/Vector3.h"

namespace twintilt {

// Standard gravity: the browser reports acceleration in m/s², the game wants units of g.
inline constexpr double kStandardGravity = 9.80665;

// The game's gravity from a browser's accelerationIncludingGravity. The reading points up at rest,
// in m/s², in the device's natural (portrait) axes; the game's gravity points down, in g, in the
// screen's axes (x right, y up, z out of the screen), so a device held upright gives (0, -1, 0).
// `screenAngle` is the screen's orientation angle in degrees (screen.orientation.angle: 90 when
// the device is turned a quarter anticlockwise); it snaps to the nearest quarter turn so the
// swap of axes stays exact.
[[nodiscard]] inline Vector3 GravityFromMotion(double x, double y, double z, double screenAngle) {
    const double down[2] = {-x / kStandardGravity, -y / kStandardGravity};
    const long quarter = std::lround(screenAngle / 90.0);
    const long turns = ((quarter % 4) + 4) % 4;
    // Device axes to screen axes: the screen turns the other way from the device.
    double screenX = down[0];
    double screenY = down[1];
    switch (turns) {
        case 1:
            screenX = -down[1];
            screenY = down[0];
            break;
        case 2:
            screenX = -down[0];
            screenY = -down[1];
            break;
        case 3:
            screenX = down[1];
            screenY = -down[0];
            break;
        default:
            break;
    }
    return {static_cast<float>(screenX), static_cast<float>(screenY),
            static_cast<float>(-z / kStandardGravity)};
}

}  // namespace twintilt
