#pragma once

namespace twintilt {

// What the player plays with, which decides how the signs word the controls. The default is a
// phone or tablet, the device the game is designed for.
struct DeviceControls {
    bool touch = true;   // a touch screen ("TAP"); without one, the mouse ("CLICK")
    bool motion = true;  // the device senses its own roll ("ROLL"); without it, keys and the wheel
};

}  // namespace twintilt
