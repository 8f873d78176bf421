#pragma once

#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace twintilt {

class Input;
class Scene;
class Camera;
class Material;
class SettingsStore;
class GameServicesBackend;
class AudioSource;
struct RenderTexture;

// The one boundary between the engine and the machine: it supplies input, screen size and real
// time, and takes what the engine produces. Implementations: the headless Device (tests, `sim`)
// and the desktop Device.
class Device {
public:
    // Real devices clamp a measured frame to this, so a stall (a hidden page, a debugger) does not
    // leap the game; recorded replays hold no longer frame.
    static constexpr float kLongestFrame = 0.1f;  // seconds

    virtual ~Device() = default;

    // Frame step 1: replace `input` with this frame's state, append focus changes in the order
    // they happened, and return the raw frame time in seconds.
    virtual float BeginFrame(Input& input, std::vector<bool>& focusChanges) = 0;
    [[nodiscard]] virtual double RealTimeSinceStartup() const = 0;

    // Frame step 9: draw the scene through one camera (into its target texture, if any).
    virtual void RenderCamera(Scene& scene, Camera& camera) = 0;
    // Draws `source` to the screen through `material` (post effects).
    virtual void DrawTexture(const RenderTexture& source, const Material& material) = 0;
    // After every camera has rendered.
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
};

}  // namespace twintilt
