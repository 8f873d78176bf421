#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gles2/GlRenderer.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/Device.h"

namespace twintilt {

class SdlAudio;
class Time;

// The desktop Device: an SDL window with a GL ES 2 renderer, real input, the gamepad's rumble,
// sound through SdlAudio (silent when none is given), and the settings store and game services
// the caller owns. Frame time is measured and clamped to 0.1 s, or fixed while a script drives
// the window; real time is the sum of the frame times. Screenshots of chosen frames are written
// as PNG files. Frames count from 0.
class SdlDevice : public Device {
public:
    SdlDevice(SettingsStore& settingsStore, GameServicesBackend& services, SdlAudio* audio);

    // Opens the window and readies the renderer; false with a reason when it cannot.
    [[nodiscard]] bool Open(const WindowSettings& settings, std::string& error);
    // The engine's clock, whose vSyncCount the window follows.
    void FollowVSyncOf(const Time& time) { clock = &time; }
    void ScheduleScreenshot(long atFrame, std::string file) { screenshots.emplace(atFrame, std::move(file)); }
    // Seconds per frame regardless of the clock, or nothing to measure real frames.
    void SetFixedFrameTime(std::optional<float> seconds) { fixedFrameTime = seconds; }

    // Scripted input, delivered with the next frame's real input.
    void QueueTouch(const Touch& touch) { scriptTouches.push_back(touch); }
    // Keys act as the keyboard's do (A and D roll).
    void SetKey(KeyCode key, bool down) {
        if (input) input->SetKey(key, down);
    }
    void QueueFocusChange(bool hasFocus) { scriptFocus.push_back(hasFocus); }
    // Replaces the roll device's gravity from now on.
    void SetGravity(Vector3 gravity) { scriptGravity = gravity; }

    // A touch screen is attached (asked once the window is open).
    [[nodiscard]] static bool HasTouchScreen();
    [[nodiscard]] bool QuitRequested() const { return input && input->QuitRequested(); }
    [[nodiscard]] long FramesRendered() const { return frame; }
    [[nodiscard]] int FailedScreenshots() const { return failedScreenshots; }

    // --- Device ---
    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] double RealTimeSinceStartup() const override { return realTime; }
    void RenderCamera(Scene& scene, Camera& camera) override;
    void DrawTexture(const RenderTexture& source, const Material& material) override;
    void EndFrame() override;
    void WriteLog(LogLevel level, std::string_view text) override;
    [[nodiscard]] SettingsStore& Settings() override { return settings; }
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return gameServices; }
    void Vibrate(int milliseconds) override;
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) override;
    void AudioSourceChanged(const AudioSource& source, SourceChange change) override;

private:
    [[nodiscard]] float MeasureFrameTime();
    void WriteScreenshot(const std::string& file);

    SettingsStore& settings;
    GameServicesBackend& gameServices;
    SdlAudio* sound;
    SdlWindow window;
    std::unique_ptr<SdlInput> input;
    GlRenderer renderer;
    const Time* clock = nullptr;
    std::multimap<long, std::string> screenshots;
    std::optional<float> fixedFrameTime;
    std::vector<Touch> scriptTouches;
    std::vector<bool> scriptFocus;
    std::optional<Vector3> scriptGravity;
    std::uint64_t lastCounter = 0;
    double realTime = 0.0;
    long frame = 0;
    int failedScreenshots = 0;
    bool open = false;
};

}  // namespace twintilt
