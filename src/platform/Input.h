#pragma once

#include <array>
#include <vector>

#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger this frame; position in screen pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

enum class KeyCode {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
    Space,
    Return,
    Count
};

// Input state for the current frame, filled by the Device at the start of the frame.
class Input {
public:
    Input() { touches.reserve(kReservedTouches); }

    [[nodiscard]] int touchCount() const { return static_cast<int>(touches.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches; }

    [[nodiscard]] bool GetKey(KeyCode key) const { return held[Index(key)]; }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return wentDown[Index(key)]; }

    [[nodiscard]] bool supportsGyroscope() const { return hasGyro; }
    bool gyroEnabled = false;
    // Gravity in device units of g: x to the right of the screen, y up, z out of the screen.
    [[nodiscard]] Vector3 gravity() const { return gravityVector; }
    [[nodiscard]] Vector3 acceleration() const { return accelerationVector; }

    [[nodiscard]] int screenWidth() const { return width; }
    [[nodiscard]] int screenHeight() const { return height; }

    // Device side: replace this frame's state.
    void BeginFrame() {
        touches.clear();
        wentDown.fill(false);
    }
    void AddTouch(const Touch& touch) { touches.push_back(touch); }
    void SetKey(KeyCode key, bool down) {
        if (down && !held[Index(key)]) wentDown[Index(key)] = true;
        held[Index(key)] = down;
    }
    void SetSensors(bool gyroscope, Vector3 gravityValue, Vector3 accelerationValue) {
        hasGyro = gyroscope;
        gravityVector = gravityValue;
        accelerationVector = accelerationValue;
    }
    // Focus changes of this frame, filled by the Device and delivered by the Scene.
    std::vector<bool>& PendingFocusChanges() { return focusChanges; }
    void SetScreenSize(int w, int h) {
        width = w;
        height = h;
    }

private:
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    static constexpr std::size_t kReservedTouches = 16;  // touches of one frame that need no allocation

    std::vector<Touch> touches;
    std::vector<bool> focusChanges;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> wentDown{};
    bool hasGyro = false;
    Vector3 gravityVector{0.0f, -1.0f, 0.0f};
    Vector3 accelerationVector{0.0f, -1.0f, 0.0f};
    int width = 1920;
    int height = 1080;
};

}  // namespace twintilt
