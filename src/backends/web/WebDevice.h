#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gles2/GlRenderer.h"
#include "backends/web/WebCanvas.h"
#include "backends/web/WebInput.h"
#include "platform/Device.h"
#include "platform/InputFeed.h"

namespace twintilt {

class SoundPlayer;

// The browser Device: the page's canvas drawn with the GL ES 2 renderer on WebGL 1, the page's
// input, the phone's vibration, sound through a SoundPlayer (silent when none is given), and the
// settings store and game services the caller owns. Frame time is measured from the page's clock
// and clamped to Time::kLongestFrame; real time is the sum of the frame times. After a lost WebGL context
// the game runs on undrawn (the page offers a reload). Fed gravity (the autopilot's) takes the
// place of the page's motion and keys from then on.
class WebDevice : public Device, public InputFeed {
public:
    WebDevice(SettingsStore& settingsStore, GameServicesBackend& services, SoundPlayer* sound);

    // Readies the canvas, the renderer and the input; false with a reason when it cannot.
    [[nodiscard]] bool Open(std::string& error);

    // A touch delivered with the next frame's input, as a finger would (keys work the pause button so).
    void QueueTouch(const Touch& touch) override { queuedTouches.push_back(touch); }
    void SetGravity(Vector3 value) override { fedGravity = value; }
    [[nodiscard]] Vector2 ScreenSize() const override;

    [[nodiscard]] bool HasTouch() const { return input && input->HasTouch(); }
    [[nodiscard]] bool HasMotion() const { return input && input->HasMotion(); }
    [[nodiscard]] bool WantsLandscape() const { return input && input->WantsLandscape(); }
    [[nodiscard]] bool ContextLost() const { return canvas.ContextLost(); }
    [[nodiscard]] long FramesRendered() const { return frame; }

    // --- Device ---
    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] double RealTimeSinceStartup() const override { return realTime; }
    [[nodiscard]] bool WantsDrawList() const override { return open && canvas.Drawable(); }
    void Render(const DrawList& list) override;
    void EndFrame() override;
    void WriteLog(LogLevel level, std::string_view text) override;
    [[nodiscard]] SettingsStore& Settings() override { return settings; }
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return gameServices; }
    void Vibrate(int milliseconds) override;
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) override;
    void AudioSourceChanged(const AudioSource& source, SourceChange change) override;

private:
    [[nodiscard]] float MeasureFrameTime();

    SettingsStore& settings;
    GameServicesBackend& gameServices;
    SoundPlayer* sound;
    WebCanvas canvas;
    std::unique_ptr<WebInput> input;
    GlRenderer renderer;
    std::vector<Touch> queuedTouches;
    std::optional<Vector3> fedGravity;
    double lastNow = -1.0;  // milliseconds of the page's clock at the last frame
    double realTime = 0.0;
    long frame = 0;
    bool open = false;
};

}  // namespace twintilt
