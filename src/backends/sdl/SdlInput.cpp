/*
 * Turns SDL events into one input state per frame. Poll drains the queue into stored state, and
 * Deliver hands that state over and clears what belongs to a single frame, so Poll has to come
 * first. The mouse, real fingers and the shoulder buttons share one finger tracker under separate
 * ids, with positions in drawable pixels from the bottom left. Keys and the start button keep a
 * held and a tapped flag each, so that a press and release inside one Poll still reaches the game.
 */
#include "backends/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace twintilt {

namespace {

// The made-up fingers have ids of their own, so the mouse and both shoulder buttons can be down at
// the same time in one tracker.
constexpr std::int64_t kMouseFinger = -1;
constexpr std::int64_t kLeftShoulderFinger = -2;
constexpr std::int64_t kRightShoulderFinger = -3;
// Where the shoulder buttons touch: the lower left and right of the screen, as thumbs would.
constexpr float kShoulderX = 0.12f;
constexpr float kShoulderY = 0.7f;  // from the top

// Returns the KeyCode as a number, or -1 for a key the game does not know. Letters are mapped by
// their distance from A, which needs A to Z to be consecutive in KeyCode as they are in SDL: D
// lies 3 past A in both.
int KeyIndex(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A);
    }
    switch (scancode) {
        case SDL_SCANCODE_UP:
            return static_cast<int>(KeyCode::UpArrow);
        case SDL_SCANCODE_DOWN:
            return static_cast<int>(KeyCode::DownArrow);
        case SDL_SCANCODE_LEFT:
            return static_cast<int>(KeyCode::LeftArrow);
        case SDL_SCANCODE_RIGHT:
            return static_cast<int>(KeyCode::RightArrow);
        case SDL_SCANCODE_ESCAPE:
            return static_cast<int>(KeyCode::Escape);
        case SDL_SCANCODE_SPACE:
            return static_cast<int>(KeyCode::Space);
        case SDL_SCANCODE_RETURN:
            return static_cast<int>(KeyCode::Return);
        default:
            return -1;
    }
}

}  // namespace

// The window is only borrowed and is asked for its size on later calls, so it must outlive this
// object.
SdlInput::SdlInput(SDL_Window& sdlWindow) : window(&sdlWindow) { gamepad.OpenFirst(); }

// Mouse positions are in window units, which differ from pixels on high-density screens, so they
// pass through a fraction. In a 1280x720 window with a 2560x1440 drawable, (320, 180) becomes
// (0.25, 0.25) and then (640, 1080) from the bottom. A size of 0 is taken as 1 to avoid dividing
// by zero.
Vector2 SdlInput::FromWindow(float x, float y) const {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    return FromFraction(x / static_cast<float>(std::max(windowW, 1)),
                        y / static_cast<float>(std::max(windowH, 1)));
}

Vector2 SdlInput::FromFraction(float x, float y) const {
    int drawW = 1, drawH = 1;
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    return {x * static_cast<float>(drawW), (1.0f - y) * static_cast<float>(drawH)};
}

void SdlInput::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window.event);
            break;
        case SDL_KEYDOWN:
            // Autorepeat is dropped, since it would set the tapped flag again for a key that is
            // merely held.
            if (!event.key.repeat) SetScancode(event.key.keysym.scancode, true);
            break;
        case SDL_KEYUP:
            SetScancode(event.key.keysym.scancode, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID; they are
            // skipped so that one finger does not count twice.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                fingers.Down(kMouseFinger, FromWindow(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button is no touch, so motion counts only between a press and
            // its release.
            if (event.motion.which != SDL_TOUCH_MOUSEID && fingers.IsDown(kMouseFinger)) {
                fingers.Move(kMouseFinger, FromWindow(static_cast<float>(event.motion.x),
                                                      static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                fingers.Up(kMouseFinger, FromWindow(static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign, which is undone here. Notches add up
            // until Deliver: events of 1, 1 and -1 leave 1.
            wheelNotches += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            break;
        }
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window already, so the window's size
            // is not needed.
            fingers.Down(event.tfinger.fingerId, FromFraction(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            fingers.Move(event.tfinger.fingerId, FromFraction(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            fingers.Up(event.tfinger.fingerId, FromFraction(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons of any gamepad other than the opened one are ignored.
            if (event.cbutton.which == gamepad.InstanceId())
                PadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: {
            // A changed id means the opened pad was lost or replaced. Releases of what it held may
            // never arrive, so they are made up here.
            const int before = gamepad.InstanceId();
            gamepad.HandleEvent(event);
            if (gamepad.InstanceId() != before) ReleasePad();
            break;
        }
    }
}

void SdlInput::HandleWindowEvent(int windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetFocus(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // A window can be restored without getting the focus, so SDL is asked before it is
            // reported.
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) SetFocus(true);
            break;
        default:
            break;
    }
}

void SdlInput::SetFocus(bool hasFocus) {
    // Losing the focus and being minimised often come together; the second is no change and is not
    // reported again.
    if (hasFocus == focused) return;
    focused = hasFocus;
    // Each change is queued, so a loss and return between two frames arrive as false and then
    // true.
    pendingFocus.push_back(hasFocus);
    if (!hasFocus) fingers.CancelAll();  // their releases will not reach us
}

void SdlInput::SetScancode(int scancode, bool down) {
    const int index = KeyIndex(scancode);
    if (index >= 0) SetKey(static_cast<KeyCode>(index), down);
}

void SdlInput::SetKey(KeyCode key, bool down) {
    const auto index = static_cast<std::size_t>(key);
    // Also stops KeyCode::Count and negative values, which the cast turns into huge ones.
    if (index >= kKeys) return;
    held[index] = down;
    // A release leaves the tapped flag alone; only Deliver clears it.
    if (down) tapped[index] = true;
}

void SdlInput::PadButton(int button, bool down) {
    if (button == SDL_CONTROLLER_BUTTON_START) {
        startHeld = down;
        startTapped = startTapped || down;
        return;
    }
    const bool left = button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    if (!left && button != SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) return;
    const std::int64_t finger = left ? kLeftShoulderFinger : kRightShoulderFinger;
    // On a 1000x500 drawable the left button touches (120, 150) and the right one (880, 150),
    // counted from the bottom left.
    const Vector2 point = FromFraction(left ? kShoulderX : 1.0f - kShoulderX, kShoulderY);
    if (down && !fingers.IsDown(finger)) fingers.Down(finger, point);
    // ReleasePad lets go of both shoulders whether held or not; the test keeps a release without a
    // press out of the tracker.
    if (!down && fingers.IsDown(finger)) fingers.Up(finger, point);
}

void SdlInput::ReleasePad() {
    PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    startHeld = false;
}

void SdlInput::Deliver(Input& input, std::vector<bool>& focusChanges, float deltaTime) {
    input.BeginFrame();
    fingers.Deliver(input);
    for (std::size_t i = 0; i < kKeys; ++i) {
        // A key pressed and released between two frames has held false and tapped true: it is
        // reported down now and up in the next frame.
        bool down = held[i] || tapped[i];
        if (i == static_cast<std::size_t>(KeyCode::Escape)) down = down || startHeld || startTapped;
        input.SetKey(static_cast<KeyCode>(i), down);
        tapped[i] = false;
    }
    startTapped = false;
    // Only held keys roll, to the D side as 1 and the A side as -1; both together cancel out.
    const int direction = (held[static_cast<std::size_t>(KeyCode::D)] ? 1 : 0) -
                          (held[static_cast<std::size_t>(KeyCode::A)] ? 1 : 0);
    roll.SetMeasured(gamepad.Gravity());
    roll.Update(deltaTime, direction, wheelNotches, gamepad.StickX());
    // Cleared once used, so that each notch moves the roll in one frame only.
    wheelNotches = 0.0f;
    const Vector3 gravity = roll.Gravity();
    input.SetSensors(true, gravity, gravity);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // Keeps the reported size at 1x1 or more, even while the drawable is empty.
    input.SetScreenSize(std::max(width, 1), std::max(height, 1));
    focusChanges.insert(focusChanges.end(), pendingFocus.begin(), pendingFocus.end());
    pendingFocus.clear();
}

}  // namespace twintilt
