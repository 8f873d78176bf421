#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Device.h"
#include "replay/FirstSeenSettings.h"
#include "replay/ReplayFrames.h"

namespace twintilt {

// Stands between the engine and the real device and records what the device hands the engine
// each frame (frame time and input) from the frame in which the latest session was set up, with
// that session's seed and the stored settings in force at its set-up.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(Device& recorded);

    // Whether a session was set up yet: before that, nothing is recorded.
    [[nodiscard]] bool HasSession() const { return hasSession; }
    [[nodiscard]] std::uint64_t SessionSeed() const { return sessionSeed; }
    [[nodiscard]] const std::vector<std::uint8_t>& Frames() const { return frames; }
    [[nodiscard]] std::uint32_t FrameCount() const { return writer ? writer->Count() : 0; }
    [[nodiscard]] std::vector<Replay::Setting> StartingSettings() const { return settings.AsFirstSeen(); }

    // --- Device ---
    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] double RealTimeSinceStartup() const override { return inner.RealTimeSinceStartup(); }
    [[nodiscard]] std::chrono::system_clock::time_point WallClock() const override {
        return inner.WallClock();
    }
    [[nodiscard]] bool WantsDrawList() const override { return inner.WantsDrawList(); }
    void Render(const DrawList& list) override { inner.Render(list); }
    void EndFrame() override { inner.EndFrame(); }
    void WriteLog(LogLevel level, std::string_view text) override { inner.WriteLog(level, text); }
    [[nodiscard]] SettingsStore& Settings() override { return settings; }
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return inner.GameServicesService(); }
    void Vibrate(int milliseconds) override { inner.Vibrate(milliseconds); }
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) override {
        inner.PlaySound(group, clip, volume, defaultVolume);
    }
    void AudioSourceChanged(const AudioSource& source, SourceChange change) override {
        inner.AudioSourceChanged(source, change);
    }
    void SessionSetUp(std::uint64_t seed) override;

private:
    static constexpr std::size_t kReservedBytes = std::size_t{1} << 20;  // about an hour of play

    Device& inner;
    FirstSeenSettings settings;
    std::vector<std::uint8_t> frames;
    std::optional<ReplayFrameWriter> writer;
    ReplayFrame frame;  // this frame's, kept for a set-up later in the frame
    bool hasSession = false;
    std::uint64_t sessionSeed = 0;
};

}  // namespace twintilt
