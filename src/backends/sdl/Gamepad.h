#pragma once

#include <array>
#include <optional>

#include "core/Vector3.h"

struct _SDL_GameController;
union SDL_Event;

namespace twintilt {

// The first connected game controller, if any: its left stick, its accelerometer when it has one,
// and its rumble; its buttons arrive as SDL events for InstanceId(). Controllers plugged in or out
// while running are picked up from the event stream. Needs SDL's game controller subsystem.
class Gamepad {
public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    void OpenFirst();
    // Reacts to controller arrivals and removals; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    void Close();

    [[nodiscard]] bool Connected() const { return controller != nullptr; }
    // SDL's instance id of the open controller, -1 without one.
    [[nodiscard]] int InstanceId() const { return instanceId; }
    // Left stick x in [-1, 1], or nothing without a controller.
    [[nodiscard]] std::optional<float> StickX() const;
    // Gravity in units of g from the accelerometer (x right, y up, z towards the player), or
    // nothing without one.
    [[nodiscard]] std::optional<Vector3> Gravity() const;
    // Gravity from an accelerometer reading in m/s² on SDL's axes (x right, y up, z towards the
    // player; at rest it reads one g upwards), or nothing for a reading too weak or not finite.
    [[nodiscard]] static std::optional<Vector3> GravityFromReading(const std::array<float, 3>& reading);
    // Rumbles both motors for `milliseconds`; false when there is no controller or it cannot.
    bool Rumble(int milliseconds) const;

private:
    void Open(int deviceIndex);

    _SDL_GameController* controller = nullptr;
    int instanceId = -1;
    bool hasAccelerometer = false;
};

}  // namespace twintilt
