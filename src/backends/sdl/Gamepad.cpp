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
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller && event.cdevice.which == instanceId) {
        Close();
        OpenFirst();
    }
}

std::optional<float> Gamepad::StickX() const {
    if (!controller) return std::nullopt;
    const Sint16 raw = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

std::optional<Vector3> Gamepad::Gravity() const {
    if (!controller || !hasAccelerometer) return std::nullopt;
    float data[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_GameControllerGetSensorData(controller, SDL_SENSOR_ACCEL, data, 3) != 0) return std::nullopt;
    // The sensor measures the push against gravity; gravity itself points the other way.
    const Vector3 g{-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY,
                    -data[2] / SDL_STANDARD_GRAVITY};
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z) || g.SqrMagnitude() < 0.01f)
        return std::nullopt;
    return g;
}

bool Gamepad::Button(int button) const {
    return controller &&
           SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
}

bool Gamepad::LeftShoulder() const { return Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }
bool Gamepad::RightShoulder() const { return Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }
bool Gamepad::StartButton() const { return Button(SDL_CONTROLLER_BUTTON_START); }

void Gamepad::Rumble(int milliseconds) const {
    if (!controller || milliseconds <= 0) return;
    SDL_GameControllerRumble(controller, 0xC000, 0xC000,
                             static_cast<Uint32>(std::min(milliseconds, kLongestRumble)));
}

}  // namespace twintilt
