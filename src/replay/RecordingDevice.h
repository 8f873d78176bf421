#pragma once

#include <cstdint>
#include <vector>

#include "platform/Device.h"
#include "replay/FirstSeenSettings.h"
#include "replay/ReplayFrames.h"

namespace twintilt {

// Stands between the engine and the real device and records what the device hands the engine
// each frame (frame time and input), and the stored settings the run starts from.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(Device& recorded);

    [[nodiscard]] const std::vector<std::uint8_t>& Frames() const { return frames; }
    [[nodiscard]] std::uint32_t FrameCount() const { return writer.Count(); }
    [[nodiscard]] std::vector<Replay::Setting> StartingSettings() const { return settings.AsFirstSeen(); }

    // --- Device ---
    float BeginFrame(Input& input, std::vector<bool>& focusChanges) override;
    [[nodiscard]] double RealTimeSinceStartup() const override { return inner.RealTimeSinceStartup(); }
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

private:
    static constexpr std::size_t kReservedBytes = std::size_t{1} << 20;  // about an hour of play

    Device& inner;
    FirstSeenSettings settings;
    std::vector<std::uint8_t> frames;
    ReplayFrameWriter writer{frames};
    ReplayFrame frame;
};

}  // namespace twintilt
