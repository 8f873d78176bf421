/*
 * Turns page events into the game's per-frame input. The constructor registers static callbacks
 * that get `this` as their user data; between frames they write into shared state: fingers, held
 * and tapped keys, wheel notches, the last motion reading and queued focus changes. Deliver hands
 * that state to the game once a frame and empties the parts that accumulate, so a second call in
 * the same frame would find no taps, notches or focus changes. Focus is a single flag folded from
 * several conditions, worked out again by UpdateFocus from the callbacks and at the start of
 * Deliver.
 */
#include "backends/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "backends/web/MotionGravity.h"
#include "backends/web/WebCanvas.h"

namespace twintilt {

namespace {

// The mouse shares the finger tracker with real touches, so it needs an identifier of its own
// beside the browser's touch identifiers.
constexpr std::int64_t kMouseFinger = -1;
// Wheel movement per notch, by the event's delta mode: pixels (as Chrome reports a notch), lines
// (as Firefox does) and pages.
constexpr double kPixelsPerNotch = 100.0;
constexpr double kLinesPerNotch = 3.0;

// clang-format off
EM_JS(int, PageHasTouchScreen, (), {
    return (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window) ? 1 : 0;
});
// The older window.orientation gives one sideways turn as -90 where screen.orientation.angle says
// 270, so the result can be negative. It is 0 when the page has neither.
EM_JS(int, ScreenOrientationAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
});
// clang-format on

int KeyIndex(std::string_view code) {
    // Codes name physical keys, so A and D stay in place on other keyboard layouts. "KeyD" gives
    // KeyCode::A + 3, which needs the letters to be consecutive in KeyCode.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<int>(KeyCode::A) + (code[3] - 'A');
    static constexpr struct {
        std::string_view code;
        KeyCode key;
    } kNamed[] = {{"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow},
                  {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
                  {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
                  {"Enter", KeyCode::Return},        {"NumpadEnter", KeyCode::Return}};
    for (const auto& named : kNamed) {
        if (named.code == code) return static_cast<int>(named.key);
    }
    // Not a key the game knows; OnKey then leaves the event to the browser.
    return -1;
}

}  // namespace

WebInput::WebInput(const WebCanvas& drawnOn) : canvas(drawnOn) {
    // Set before the first UpdateFocus, because WantsLandscape reads it.
    touchScreen = PageHasTouchScreen() != 0;
    // As on the desktop the game starts focused; a page loaded hidden says so at once.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        pageVisible = !visibility.hidden;
    // `focused` starts true, so this queues a change only when the page is hidden, held in
    // portrait or without its canvas context; the first Deliver passes it on.
    UpdateFocus();

    const char* target = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(target, this, true, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(target, this, true, &WebInput::OnTouch);
    emscripten_set_touchend_callback(target, this, true, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(target, this, true, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(target, this, true, &WebInput::OnMouse);
    // Moves and releases count anywhere, so a drag that leaves the canvas still lets go.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebInput::OnMouse);
    emscripten_set_wheel_callback(target, this, true, &WebInput::OnWheel);
    // Keys are taken from the window because a canvas receives them only while it has the keyboard
    // focus itself.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnFocus);
    emscripten_set_visibilitychange_callback(this, true, &WebInput::OnVisibility);
    emscripten_set_devicemotion_callback(this, true, &WebInput::OnMotion);
}

// The registered callbacks hold a raw pointer to this object, so each one must be removed before
// it goes. Keep this list matched to the constructor's, with the same targets and capture flag; an
// event for one left behind would reach a destroyed object.
WebInput::~WebInput() {
    const char* target = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(target, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, true, nullptr);
    emscripten_set_touchend_callback(target, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_wheel_callback(target, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    emscripten_set_devicemotion_callback(nullptr, true, nullptr);
}

// The page measures y downwards and the game upwards, so y is flipped in CSS pixels before
// scaling. On a 400x300 canvas with an 800x600 buffer, (100, 50) becomes (100 * 2, (300 - 50) * 2)
// = (200, 500).
Vector2 WebInput::FromClient(double x, double y) const {
    const double scaleX = static_cast<double>(canvas.PixelWidth()) / canvas.CssWidth();
    const double scaleY = static_cast<double>(canvas.PixelHeight()) / canvas.CssHeight();
    return {static_cast<float>(x * scaleX), static_cast<float>((canvas.CssHeight() - y) * scaleY)};
}

int WebInput::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // A touch proves the screen even if the page's own answer was no, and from here on portrait
    // makes the game wait.
    input.touchScreen = true;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The list also holds fingers that merely rest on the screen; without this check, lifting
        // one finger would lift them all.
        if (!point.isChanged) continue;
        const Vector2 at =
            input.FromClient(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
        const std::int64_t finger = point.identifier;
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                input.fingers.Down(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                input.fingers.Move(finger, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                input.fingers.Up(finger, at);
                break;
            // Only touchcancel is left of the four registered events. It ends the finger without a
            // release position.
            default:
                input.fingers.Cancel(finger);
                break;
        }
    }
    // Handled here: no scrolling, zooming or mouse events made up from the touch.
    return 1;
}

int WebInput::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // The canvas fills the page from its top left, so client coordinates are the canvas's.
    const Vector2 at =
        input.FromClient(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != 0) return 0;
            input.fingers.Down(kMouseFinger, at);
            return 1;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // Moves come from the whole document with or without a button held; only those of a
            // drag begun on the canvas matter.
            if (input.fingers.IsDown(kMouseFinger)) input.fingers.Move(kMouseFinger, at);
            return 0;
        default:
            // A release whose press was not on the canvas is dropped here.
            if (event->button == 0 && input.fingers.IsDown(kMouseFinger)) input.fingers.Up(kMouseFinger, at);
            return 0;
    }
}

int WebInput::OnWheel(int, const EmscriptenWheelEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // Brings the three delta modes to one unit: 100 in pixel mode and 3 in line mode are both one
    // notch, and 4 pixels from a trackpad are 0.04. Fractions add up until Deliver takes them.
    const double perNotch = event->deltaMode == DOM_DELTA_PIXEL  ? kPixelsPerNotch
                            : event->deltaMode == DOM_DELTA_LINE ? kLinesPerNotch
                                                                 : 1.0;
    // The page's wheel runs down towards the player; a notch away rolls as the desktop's does.
    if (std::isfinite(event->deltaY)) input.wheelNotches -= static_cast<float>(event->deltaY / perNotch);
    return 1;  // the page neither scrolls nor zooms
}

int WebInput::OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const int index = KeyIndex(std::string_view(event->code, strnlen(event->code, sizeof event->code)));
    if (index < 0) return 0;
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    // A repeat would mark the key as tapped again and could show it down for one frame after its
    // release. Repeats are still claimed below, so a held arrow or Space does not scroll the page.
    if (!(down && event->repeat)) input.SetKey(static_cast<KeyCode>(index), down);
    // The browser's own shortcuts (reload, tabs) keep working.
    return event->ctrlKey || event->metaKey || event->altKey ? 0 : 1;
}

int WebInput::OnFocus(int eventType, const EmscriptenFocusEvent*, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // Kept apart from pageVisible because a window can lose focus while still visible; the game
    // has focus only when both hold.
    input.windowFocused = eventType == EMSCRIPTEN_EVENT_FOCUS;
    input.UpdateFocus();
    return 0;
}

int WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    input.pageVisible = !event->hidden;
    input.UpdateFocus();
    return 0;
}

int WebInput::OnMotion(int, const EmscriptenDeviceMotionEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const double x = event->accelerationIncludingGravityX;
    const double y = event->accelerationIncludingGravityY;
    const double z = event->accelerationIncludingGravityZ;
    // Browsers without the sensor still send events, with empty readings that arrive as zeros; a
    // real one always feels gravity.
    const bool reading = std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && (x != 0.0 || y != 0.0 || z != 0.0);
    // Nothing clears the reading again, so one real event switches HasMotion on for the rest of
    // this object's life.
    if (reading) input.motion = Reading{x, y, z};
    return 0;
}

bool WebInput::WantsLandscape() const {
    // The comparison is strict, so a square canvas does not wait. A tall window on a machine with
    // neither touch nor motion plays on.
    return (touchScreen || HasMotion()) && canvas.CssHeight() > canvas.CssWidth();
}

void WebInput::UpdateFocus() {
    // Nothing shows on a lost canvas, so the game waits there too.
    const bool nowFocused = windowFocused && pageVisible && !WantsLandscape() && !canvas.ContextLost();
    if (nowFocused == focused) return;
    focused = nowFocused;
    // Changes are queued, not overwritten: a blur and a return within one frame reach the game as
    // false, then true.
    pendingFocus.push_back(nowFocused);
    if (!nowFocused) fingers.CancelAll();  // their releases may never reach us
}

void WebInput::SetKey(KeyCode key, bool down) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= kKeys) return;
    held[index] = down;
    // A key pressed and released between two frames has held false but tapped true, so Deliver
    // shows it down for one frame and up in the next.
    if (down) tapped[index] = true;
}

void WebInput::Deliver(Input& input, std::vector<bool>& focusChanges, float deltaTime) {
    // Runs first so that a change found here goes out this frame and the fingers it cancels are
    // part of fingers.Deliver below.
    UpdateFocus();  // the page may have turned to portrait since the last frame
    input.BeginFrame();
    fingers.Deliver(input);
    for (std::size_t i = 0; i < kKeys; ++i) {
        input.SetKey(static_cast<KeyCode>(i), held[i] || tapped[i]);
        tapped[i] = false;
    }
    // Uses held alone, so a tap that ended before the frame does not roll. D gives 1, A gives -1
    // and both together 0.
    const int direction = (held[static_cast<std::size_t>(KeyCode::D)] ? 1 : 0) -
                          (held[static_cast<std::size_t>(KeyCode::A)] ? 1 : 0);
    // The last reading is applied again each frame with the current screen angle, so turning the
    // screen counts even before a new motion event.
    if (motion)
        roll.SetMeasured(GravityFromMotion(motion->x, motion->y, motion->z, ScreenOrientationAngle()));
    roll.Update(deltaTime, direction, wheelNotches, std::nullopt);
    wheelNotches = 0.0f;
    const Vector3 gravity = roll.Gravity();
    input.SetSensors(true, gravity, gravity);
    input.SetScreenSize(canvas.PixelWidth(), canvas.PixelHeight());
    focusChanges.insert(focusChanges.end(), pendingFocus.begin(), pendingFocus.end());
    pendingFocus.clear();
}

}  // namespace twintilt
