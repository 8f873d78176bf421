#pragma once

#include <array>
#include <vector>

#include "backends/input/FingerTracker.h"
#include "backends/sdl/Gamepad.h"
#include "backends/input/VirtualRoll.h"
#include "platform/Input.h"

struct SDL_Window;
union SDL_Event;

namespace twintilt {

// The desktop's input, read from SDL's event queue: the left mouse button and touch-screen
// fingers as touches, the keyboard, the virtual roll (A/D held, the mouse wheel, a gamepad's left
// stick or accelerometer), the gamepad's shoulder buttons as touches on the lower left and right
// of the screen and its start button as Escape, window focus and minimising as focus changes, and
// the request to close the window.
class SdlInput {
public:
    explicit SdlInput(SDL_Window& window);

    // Drains SDL's event queue (once per frame, before Deliver).
    void Poll();
    // Replaces `input` with this frame's state and appends the focus changes since the last call;
    // `deltaTime` (seconds) moves the roll while a roll key is held.
    void Deliver(Input& input, std::vector<bool>& focusChanges, float deltaTime);

    // A key pressed or let go as if on the keyboard (scripts drive the window this way).
    void SetKey(KeyCode key, bool down);

    [[nodiscard]] bool QuitRequested() const { return quit; }
    [[nodiscard]] Gamepad& Pad() { return gamepad; }
    [[nodiscard]] Vector3 Gravity() const { return roll.Gravity(); }

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(int windowEvent);
    void SetFocus(bool hasFocus);
    void SetScancode(int scancode, bool down);
    // A gamepad button from its event, so a press shorter than a frame still counts.
    void PadButton(int button, bool down);
    // Lets go of everything the gamepad holds (it was unplugged).
    void ReleasePad();
    // Window coordinates (from the top left) to screen pixels from the bottom left.
    [[nodiscard]] Vector2 FromWindow(float x, float y) const;
    // A fraction of the drawable (from the top left) to screen pixels from the bottom left.
    [[nodiscard]] Vector2 FromFraction(float x, float y) const;

    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

    SDL_Window* window;
    FingerTracker fingers;
    VirtualRoll roll;
    Gamepad gamepad;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> tapped{};  // went down since the last frame, so a short press shows once
    std::vector<bool> pendingFocus;
    bool focused = true;
    bool startHeld = false;
    bool startTapped = false;  // went down since the last frame
    float wheelNotches = 0.0f;
    bool quit = false;
};

}  // namespace twintilt
