#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SimScript.h"
#include "core/Vector2.h"

namespace twintilt {

class HeadlessDevice;

// Feeds a script into the headless device frame by frame. A tap (and a press, a tap at a named
// button) begins in its frame and ends in the next.
class ScriptPlayer {
public:
    // Screen pixels of the centre of a named button's touch area, or nothing for unknown names.
    using ButtonLocator = std::function<std::optional<Vector2>(const std::string& name)>;

    ScriptPlayer(SimScript script, ButtonLocator locator) : steps(std::move(script.steps)), locate(std::move(locator)) {}

    // The first pressed button name the locator does not know, checked before a run starts.
    [[nodiscard]] std::optional<std::string> FirstUnknownButton() const;
    // Applies the steps of `frame` to the device.
    void Apply(long frame, HeadlessDevice& device);
    // True when the steps just applied asked for a snapshot after this frame.
    [[nodiscard]] bool SnapshotRequested() const { return snapshotRequested; }

private:
    void Tap(Vector2 position, HeadlessDevice& device);

    std::vector<ScriptStep> steps;
    ButtonLocator locate;
    std::size_t next = 0;
    std::vector<Vector2> tapsToEnd;
    int nextTapFinger = 100;
    std::vector<int> tapFingers;
    bool snapshotRequested = false;
};

}  // namespace twintilt
