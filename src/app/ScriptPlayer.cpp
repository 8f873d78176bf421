#include "app/ScriptPlayer.h"

#include <type_traits>

#include "backends/headless/HeadlessDevice.h"

namespace twintilt {

void ScriptPlayer::Tap(Vector2 position, HeadlessDevice& device) {
    // Taps use their own finger ids so they never collide with scripted touches.
    const int finger = nextTapFinger++;
    device.QueueTouch({finger, TouchPhase::Began, position});
    tapsToEnd.push_back(position);
    tapFingers.push_back(finger);
}

std::optional<std::string> ScriptPlayer::FirstUnknownButton() const {
    for (const ScriptStep& step : steps) {
        if (const auto* press = std::get_if<ScriptPress>(&step.action); press && !locate(press->button)) {
            return press->button;
        }
    }
    return std::nullopt;
}

void ScriptPlayer::Apply(long frame, HeadlessDevice& device) {
    snapshotRequested = false;
    for (std::size_t i = 0; i < tapsToEnd.size(); ++i) device.QueueTouch({tapFingers[i], TouchPhase::Ended, tapsToEnd[i]});
    tapsToEnd.clear();
    tapFingers.clear();
    while (next < steps.size() && steps[next].frame <= frame) {
        const ScriptStep& step = steps[next++];
        if (step.frame < frame) continue;
        std::visit(
            [&](const auto& action) {
                using T = std::decay_t<decltype(action)>;
                if constexpr (std::is_same_v<T, ScriptTouch>) {
                    device.QueueTouch({action.id, action.phase, {action.x, action.y}});
                } else if constexpr (std::is_same_v<T, ScriptTap>) {
                    Tap({action.x, action.y}, device);
                } else if constexpr (std::is_same_v<T, ScriptPress>) {
                    if (const std::optional<Vector2> centre = locate(action.button)) Tap(*centre, device);
                } else if constexpr (std::is_same_v<T, ScriptGravity>) {
                    device.gravity = action.value;
                } else if constexpr (std::is_same_v<T, ScriptKey>) {
                    device.SetKey(action.key, action.down);
                } else if constexpr (std::is_same_v<T, ScriptFocus>) {
                    device.QueueFocusChange(action.hasFocus);
                } else {
                    snapshotRequested = true;
                }
            },
            step.action);
    }
}

}  // namespace twintilt
