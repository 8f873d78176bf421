/*
 * Counts frames in development builds and, once more than updateInterval of real time has passed,
 * turns the count into a readout and starts a new count. Start sets the beginning of the first
 * interval.
 */
#include "flow/ShowFPS.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"

namespace twintilt {

void ShowFPS::Start() {
    // The frame this runs in is counted too, so measure from the moment that frame began.
    const Time& time = engine().time;
    lastInterval = time.realtimeSinceStartup() - time.unscaledDeltaTime();
    frames = 0.0f;
}

void ShowFPS::Update() {
    if (!engine().isDevelopmentBuild()) return;
    frames += 1.0f;
    const float now = engine().time.realtimeSinceStartup();
    if (now <= lastInterval + updateInterval) return;

    // Divides by the time really elapsed, not by updateInterval: 60 frames in 1.02 s give 58.82
    // FPS and 17.0 ms.
    const float fps = frames / (now - lastInterval);
    const float ms = 1000.0f / std::max(fps, 0.00001f);
    if (debugFPS != nullptr) {
        const Input& input = engine().input;
        std::snprintf(line.data(), line.size(), "%.1fms %.2fFPS\nResolution: %d x %d",
                      static_cast<double>(ms), static_cast<double>(fps), input.screenWidth(),
                      input.screenHeight());
        debugFPS->text.assign(line.data());
    }
    // Restarts the count even without a text, so the next interval never includes old frames.
    frames = 0.0f;
    lastInterval = now;
}

}  // namespace twintilt
