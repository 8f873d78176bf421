#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/SimScript.h"
#include "core/Vector2.h"
#include "platform/Input.h"

namespace twintilt {

// Feeds a script into a device frame by frame (the headless one or the window). A tap, and a
// press (a tap at a named button), begins in its frame and ends in the next.
class ScriptPlayer {
public:
    // Screen pixels of the centre of a named button's touch area, or nothing for unknown names.
    using ButtonLocator = std::function<std::optional<Vector2>(const std::string& name)>;

    ScriptPlayer(SimScript script, ButtonLocator locator)
        : steps(std::move(script.steps)), locate(std::move(locator)) {}

    // The first pressed button name the locator does not know, checked before a run starts.
    [[nodiscard]] std::optional<std::string> FirstUnknownButton() const;
    [[nodiscard]] long LastFrame() const { return steps.empty() ? -1 : steps.back().frame; }
    // True when the steps just applied asked for a snapshot after this frame.
    [[nodiscard]] bool SnapshotRequested() const { return snapshotRequested; }
    // True when that snapshot is to hold the frame's draw list.
    [[nodiscard]] bool DrawsRequested() const { return drawsRequested; }

    // Applies the steps of `frame` to a device that takes QueueTouch, SetGravity, SetKey and
    // QueueFocusChange.
    template <typename Device>
    void Apply(long frame, Device& device) {
        snapshotRequested = false;
        drawsRequested = false;
        for (const Touch& tap : tapsToEnd) device.QueueTouch({tap.fingerId, TouchPhase::Ended, tap.position});
        tapsToEnd.clear();
        while (next < steps.size() && steps[next].frame <= frame) {
            const ScriptStep& step = steps[next++];
            if (step.frame < frame) continue;
            std::visit([&](const auto& action) { Do(action, device); }, step.action);
        }
    }

private:
    template <typename Device>
    void Tap(Vector2 position, Device& device) {
        // Taps use their own finger ids so they never collide with scripted touches.
        const Touch touch{nextTapFinger++, TouchPhase::Began, position};
        device.QueueTouch(touch);
        tapsToEnd.push_back(touch);
    }

    template <typename Device>
    void Do(const ScriptTouch& action, Device& device) {
        device.QueueTouch({action.id, action.phase, {action.x, action.y}});
    }
    template <typename Device>
    void Do(const ScriptTap& action, Device& device) {
        Tap({action.x, action.y}, device);
    }
    template <typename Device>
    void Do(const ScriptPress& action, Device& device) {
        if (const std::optional<Vector2> centre = locate(action.button)) Tap(*centre, device);
    }
    template <typename Device>
    void Do(const ScriptGravity& action, Device& device) {
        device.SetGravity(action.value);
    }
    template <typename Device>
    void Do(const ScriptKey& action, Device& device) {
        device.SetKey(action.key, action.down);
    }
    template <typename Device>
    void Do(const ScriptFocus& action, Device& device) {
        device.QueueFocusChange(action.hasFocus);
    }
    template <typename Device>
    void Do(const ScriptSnapshot& action, Device& /*device*/) {
        snapshotRequested = true;
        drawsRequested = drawsRequested || action.draws;
    }

    std::vector<ScriptStep> steps;
    ButtonLocator locate;
    std::size_t next = 0;
    std::vector<Touch> tapsToEnd;
    int nextTapFinger = 100;
    bool snapshotRequested = false;
    bool drawsRequested = false;
};

}  // namespace twintilt
