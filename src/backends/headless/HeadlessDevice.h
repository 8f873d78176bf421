#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessGameServices.h"
#include "backends/headless/RecordingSettingsStore.h"
#include "core/Vector3.h"
#include "platform/Device.h"
#include "platform/DrawList.h"
#include "platform/Input.h"
#include "platform/InputFeed.h"

namespace twintilt {

// The Device for tests and `sim`: fixed or scripted frame times, scripted input, and a record of
// everything the engine produced. Real time is the sum of the raw frame times, so runs repeat.
class HeadlessDevice : public Device, public InputFeed {
public:
    HeadlessDevice();
    explicit HeadlessDevice(std::unique_ptr<SettingsStore> settingsStore);

    // --- script ---
    float frameTime = 1.0f / 60.0f;
    // Frame times used first, one per frame, before falling back to `frameTime`.
    std::deque<float> scriptedFrameTimes;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool hasGyroscope = true;
    Vector3 gravity{0.0f, -1.0f, 0.0f};
    Vector3 acceleration{0.0f, -1.0f, 0.0f};
    // What WallClock answers; unset, the machine's clock.
    std::optional<std::chrono::system_clock::time_point> wallClock;

    void SetGravity(Vector3 value) override { gravity = value; }
    // Touches delivered in the next frame only.
    void QueueTouch(const Touch& touch) override { nextTouches.push_back(touch); }
    [[nodiscard]] Vector2 ScreenSize() const override {
        return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
    // Held from the next frame until released.
    void SetKey(KeyCode key, bool down) { keyChanges.push_back({key, down}); }
    void QueueFocusChange(bool hasFocus) { nextFocusChanges.push_back(hasFocus); }
    // Runs at the start of every frame, before input is delivered (scripts drive the device here).
    std::function<void(long frame)> beforeFrame;

    HeadlessGameServices gameServices;
    // The backend the engine talks to: the scripted one, unless another (an online client that
    // keeps its times on the scripted one) takes its place before the engine is made.
    GameServicesBackend* servicesInUse = &gameServices;

    // --- records ---
    struct LogLine {
        LogLevel level;
        std::string text;
    };
    struct SoundPlayed {
        std::string group;
        std::string clip;
        float volume;
        bool defaultVolume;
    };
    struct SourceEvent {
        const AudioSource* source;
        std::string clip;
        SourceChange change;
        float volume;
        bool mute;
        bool loop;
    };

    std::vector<LogLine> logLines;
    std::vector<SoundPlayed> sounds;
    std::vector<SourceEvent> sourceEvents;
    std::vector<int> vibrations;
    long framesRun = 0;
    [[nodiscard]] const std::vector<RecordingSettingsStore::Write>& settingsWrites() const {
        return settings.Writes();
    }
    // Drops what was recorded so far (long runs keep memory flat this way).
    void ClearRecords();

    // Optional live observers (`sim` writes its trace from these).
    std::function<void(const LogLine&)> onLog;
    std::function<void(const SoundPlayed&)> onSound;
    std::function<void(const SourceEvent&)> onSourceEvent;
    std::function<void(int)> onVibrate;
    std::function<void(std::uint64_t seed)> onSessionSetUp;
    bool keepRecords = true;
    // Asks the engine for each frame's draw list (none is built otherwise), kept until the next.
    bool wantsDrawList = false;
    [[nodiscard]] const DrawList& LastDrawList() const { return lastDrawList; }

    // --- Device ---
    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] double RealTimeSinceStartup() const override { return realTime; }
    [[nodiscard]] std::chrono::system_clock::time_point WallClock() const override {
        return wallClock ? *wallClock : Device::WallClock();
    }
    [[nodiscard]] bool WantsDrawList() const override { return wantsDrawList; }
    void Render(const DrawList& list) override { lastDrawList.CopyFrom(list); }
    void EndFrame() override {}
    void WriteLog(LogLevel level, std::string_view text) override;
    [[nodiscard]] SettingsStore& Settings() override { return settings; }
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return *servicesInUse; }
    void Vibrate(int milliseconds) override;
    void SessionSetUp(std::uint64_t seed) override {
        if (onSessionSetUp) onSessionSetUp(seed);
    }
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) override;
    void AudioSourceChanged(const AudioSource& source, SourceChange change) override;

    [[nodiscard]] RecordingSettingsStore& RecordingSettings() { return settings; }

private:
    struct KeyChange {
        KeyCode key;
        bool down;
    };
    static constexpr std::size_t kReservedTouches = 16;  // touches queued for one frame without allocating

    RecordingSettingsStore settings;
    std::vector<Touch> nextTouches;
    std::vector<KeyChange> keyChanges;
    std::vector<bool> nextFocusChanges;
    double realTime = 0.0;
    DrawList lastDrawList;
};

}  // namespace twintilt
