/*
 * Keeps at most one SDL game controller open. The handle, its instance id and the accelerometer
 * flag are set together in Open and reset together in Close, and the readers check the handle
 * first, so without a controller they give nothing. HandleEvent moves between the two states as
 * devices come and go.
 */
#include "backends/sdl/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace twintilt {

namespace {
constexpr int kLongestRumble = 10000;  // milliseconds; longer requests are cut here
}

Gamepad::~Gamepad() { Close(); }

void Gamepad::OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (SDL_IsGameController(i)) Open(i);
    }
}

void Gamepad::Open(int deviceIndex) {
    controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL delivers no sensor data until the sensor is enabled, so the flag needs both steps to
    // succeed.
    hasAccelerometer = SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) == SDL_TRUE &&
                       SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
}

void Gamepad::Close() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    instanceId = -1;
    hasAccelerometer = false;
}

void Gamepad::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller) {
        // For an arrival `which` is a device index, as Open expects; for a removal it is an
        // instance id.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller && event.cdevice.which == instanceId) {
        Close();
        // Arrivals were ignored while a controller was open, so another may already be attached.
        OpenFirst();
    }
}

std::optional<float> Gamepad::StickX() const {
    if (!controller) return std::nullopt;
    const Sint16 raw = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

std::optional<Vector3> Gamepad::Gravity() const {
    if (!controller || !hasAccelerometer) return std::nullopt;
    std::array<float, 3> reading{};
    if (SDL_GameControllerGetSensorData(controller, SDL_SENSOR_ACCEL, reading.data(), 3) != 0)
        return std::nullopt;
    return GravityFromReading(reading);
}

std::optional<Vector3> Gamepad::GravityFromReading(const std::array<float, 3>& reading) {
    // The sensor measures the push against gravity; gravity itself points the other way.
    const Vector3 g{-reading[0] / SDL_STANDARD_GRAVITY, -reading[1] / SDL_STANDARD_GRAVITY,
                    -reading[2] / SDL_STANDARD_GRAVITY};
    // The limit is on the squared length: 0.01 means 0.1 g, so a reading near free fall gives no
    // direction.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z) || g.SqrMagnitude() < 0.01f)
        return std::nullopt;
    return g;
}

bool Gamepad::Rumble(int milliseconds) const {
    if (!controller || milliseconds <= 0) return false;
    return SDL_GameControllerRumble(controller, 0xC000, 0xC000,
                                    static_cast<Uint32>(std::min(milliseconds, kLongestRumble))) == 0;
}

}  // namespace twintilt
