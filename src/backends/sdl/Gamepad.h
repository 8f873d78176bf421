#pragma once

#include <optional>

#include "core/Vector3.h"

struct _SDL_GameController;
union SDL_Event;

namespace twintilt {

// The first connected game controller, if any: its left stick, shoulder and start buttons, its
// accelerometer when it has one, and its rumble. Controllers plugged in or out while running are
// picked up from the event stream. Needs SDL's game controller subsystem.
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
    // Left stick x in [-1, 1], or nothing without a controller.
    [[nodiscard]] std::optional<float> StickX() const;
    // Gravity in units of g from the accelerometer (x right, y up, z towards the player), or
    // nothing without one.
    [[nodiscard]] std::optional<Vector3> Gravity() const;
    [[nodiscard]] bool LeftShoulder() const;
    [[nodiscard]] bool RightShoulder() const;
    [[nodiscard]] bool StartButton() const;
    // Rumbles both motors for `milliseconds` (nothing without a controller).
    void Rumble(int milliseconds) const;

private:
    void Open(int deviceIndex);
    [[nodiscard]] bool Button(int button) const;

    _SDL_GameController* controller = nullptr;
    int instanceId = -1;
    bool hasAccelerometer = false;
};

}  // namespace twintilt
