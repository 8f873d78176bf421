#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace twintilt {

class Input;
class SettingsStore;
class GameServicesBackend;
class AudioSource;
struct DrawList;

// The one boundary between the engine and the machine: it supplies input, screen size and real
// time, and takes what the engine produces. Implementations: the headless Device (tests, `sim`)
// and the desktop Device.
class Device {
public:
    virtual ~Device() = default;

    // Frame step 1: replace `input` with this frame's state, append focus changes in the order
    // they happened, and return the raw frame time in seconds.
    virtual float BeginFrame(Input& input, std::vector<bool>& focusChanges) = 0;
    [[nodiscard]] virtual double RealTimeSinceStartup() const = 0;
    // The calendar's moment, read only where the day matters (which day's daily run to play).
    [[nodiscard]] virtual std::chrono::system_clock::time_point WallClock() const {
        return std::chrono::system_clock::now();
    }

    // Whether the engine is to build this frame's draw list (frame step 9) and hand it over.
    [[nodiscard]] virtual bool WantsDrawList() const = 0;
    // Frame step 9, after every camera has rendered: the frame's drawing.
    virtual void Render(const DrawList& list) = 0;
    // Ends the frame, after Render when there was a list.
    virtual void EndFrame() = 0;

    virtual void WriteLog(LogLevel level, std::string_view text) = 0;
    [[nodiscard]] virtual SettingsStore& Settings() = 0;
    [[nodiscard]] virtual GameServicesBackend& GameServicesService() = 0;
    virtual void Vibrate(int milliseconds) = 0;

    // A sound effect: one clip of a group at a volume (the group's default when asked for none).
    virtual void PlaySound(std::string_view group, std::string_view clip, float volume,
                           bool defaultVolume) = 0;
    enum class SourceChange { Play, Stop, Pause, UnPause, Volume };
    // An audio source changed; read its clip, loop, volume and mute flags from it.
    virtual void AudioSourceChanged(const AudioSource& source, SourceChange change) = 0;
    // A session is being set up in this frame, on `seed`, before the game reads anything for it:
    // where a recording of the session begins.
    virtual void SessionSetUp(std::uint64_t /*seed*/) {}
};

}  // namespace twintilt
