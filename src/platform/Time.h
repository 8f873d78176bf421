#pragma once

namespace twintilt {

// Frame clock. Advanced by the Scene once per frame from the Device's raw frame time.
class Time {
public:
    // A windowed Device clamps every frame time it measures to this (seconds), so that a stall
    // never makes the game jump; replays refuse longer frames as never recorded.
    static constexpr float kLongestFrame = 0.1f;

    float timeScale = 1.0f;
    // One buffer swap per display refresh when 1; 0 lets the Device run unsynchronised.
    int vSyncCount = 0;

    [[nodiscard]] float deltaTime() const { return scaledDelta; }       // seconds, scaled
    [[nodiscard]] float unscaledDeltaTime() const { return rawDelta; }  // seconds
    [[nodiscard]] double time() const { return scaledTime; }            // scaled seconds since start-up
    [[nodiscard]] float realtimeSinceStartup() const { return static_cast<float>(realTime); }
    [[nodiscard]] double realtimeSinceStartupPrecise() const { return realTime; }
    [[nodiscard]] long frameCount() const { return frames; }

    void Advance(float rawFrameTime, double realTimeNow) {
        rawDelta = rawFrameTime;
        scaledDelta = rawFrameTime * timeScale;
        scaledTime += scaledDelta;
        realTime = realTimeNow;
        ++frames;
    }

private:
    float rawDelta = 0.0f;
    float scaledDelta = 0.0f;
    double scaledTime = 0.0;
    double realTime = 0.0;
    long frames = 0;
};

}  // namespace twintilt
