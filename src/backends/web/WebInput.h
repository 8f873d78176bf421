#pragma once

#include <array>
#include <optional>
#include <vector>

#include "backends/input/FingerTracker.h"
#include "backends/input/VirtualRoll.h"
#include "core/Vector3.h"
#include "platform/Input.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenWheelEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenDeviceMotionEvent;

namespace twintilt {

class WebCanvas;

// The browser's input, from the page's events: every finger on the canvas and the left mouse
// button as touches, the keyboard, the virtual roll (A/D held, the mouse wheel) until the device
// reports motion and its real gravity from then on, and focus, page visibility, a phone held in
// portrait (the game waits for landscape) and a lost canvas as focus changes. Pointer positions are CSS pixels
// scaled to the drawing buffer, from its bottom left.
class WebInput {
public:
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Replaces `input` with this frame's state and appends the focus changes since the last call;
    // `deltaTime` (seconds) moves the roll while a roll key is held.
    void Deliver(Input& input, std::vector<bool>& focusChanges, float deltaTime);

    // A key pressed or let go as if on the keyboard.
    void SetKey(KeyCode key, bool down);

    [[nodiscard]] bool HasTouch() const { return touchScreen; }
    // A devicemotion event with a reading has arrived.
    [[nodiscard]] bool HasMotion() const { return motion.has_value(); }
    // A phone or tablet held in portrait: the game waits for the player to turn it.
    [[nodiscard]] bool WantsLandscape() const;
    [[nodiscard]] Vector3 Gravity() const { return roll.Gravity(); }

private:
    static int OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
    static int OnWheel(int eventType, const EmscriptenWheelEvent* event, void* self);
    static int OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
    static int OnFocus(int eventType, const EmscriptenFocusEvent* event, void* self);
    static int OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int OnMotion(int eventType, const EmscriptenDeviceMotionEvent* event, void* self);

    // Client coordinates (CSS pixels from the canvas's top left) to screen pixels from the bottom left.
    [[nodiscard]] Vector2 FromClient(double x, double y) const;
    // Reports focus to the game when window focus, visibility or the portrait wait changed it.
    void UpdateFocus();

    struct Reading {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

    const WebCanvas& canvas;
    FingerTracker fingers;
    VirtualRoll roll;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> tapped{};  // went down since the last frame, so a short press shows once
    std::vector<bool> pendingFocus;
    std::optional<Reading> motion;
    float wheelNotches = 0.0f;
    bool touchScreen = false;
    bool windowFocused = true;
    bool pageVisible = true;
    bool focused = true;  // as last told to the game
};

}  // namespace twintilt
