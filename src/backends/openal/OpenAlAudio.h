#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/procedural/MusicSynth.h"
#include "platform/Device.h"

namespace twintilt {

class AudioSource;
struct AudioClip;
struct SoundGroup;

// Sound through OpenAL (Web Audio in the browser), from clips synthesised by the procedural
// backend: the same calls as the desktop's SdlAudio. A sound effect plays on any free effect
// source (the one started longest ago is cut when all are busy); each AudioSource gets an OpenAL
// source of its own for its lifetime. Music is rendered in slices on the caller's thread, a fixed
// amount of work each RenderMusicSlice, so that a page without threads keeps drawing frames; a clip
// played before its slices are done is finished at once. Without a usable device Open warns once
// and every call after it does nothing, so the game runs silently.
class OpenAlAudio {
public:
    static constexpr int kEffectSources = 24;
    static constexpr int kAudioSources = 8;
    // Units of music rendering (MusicRender) per slice. A unit that starts a bar (its pad chord) or
    // passes over a whole clip costs the most, some milliseconds; four units keep a slice near one
    // such unit, and the game's six clips take about 130 slices, done before the main menu shows.
    static constexpr int kMusicUnitsPerSlice = 4;

    explicit OpenAlAudio(std::function<void(std::string_view)> warn);
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Opens the default output device; false (after one warning, on the first failure only) when
    // there is none.
    bool Open();
    // Plays into `device`, which the caller opened and closes after Close (a loopback device
    // renders the mix on demand); `contextAttributes` as alcCreateContext takes them.
    bool OpenOn(ALCdevice* device, const ALCint* contextAttributes);
    // Renders every clip of `groups` now and queues `music` for RenderMusicSlice, in this order.
    void Load(const std::vector<SoundGroup>& groups, const std::vector<AudioClip>& music);
    // Once a frame: the next kMusicUnitsPerSlice units of the queued music. True while music is
    // still queued.
    bool RenderMusicSlice();
    [[nodiscard]] std::size_t QueuedMusic() const { return queued.size(); }
    // Plays `clip` once at `volume` (0..1; already the group's default when `defaultVolume`).
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume);
    // Applies a change of `source` to its OpenAL source: Play (its clip, looping when it loops),
    // Stop, Pause, UnPause, Volume (its volume, 0 while muted).
    void SourceChanged(const AudioSource& source, Device::SourceChange change);
    // Stops all sound, frees the sources and buffers and the context (also on destruction).
    void Close();

    [[nodiscard]] bool IsOpen() const { return context != nullptr; }

private:
    // A clip's rendering starts when it reaches the front of the queue: each one in progress
    // holds its whole length in float samples twice over.
    struct QueuedClip {
        std::string name;
        double length = 0.0;
        std::optional<MusicRender> render;
    };
    struct EffectSource {
        ALuint id = 0;
        std::uint64_t started = 0;  // play order, to find the oldest
    };

    bool Start(ALCdevice* device, const ALCint* contextAttributes);
    bool Fail(const std::string& problem);
    [[nodiscard]] ALuint Store(const std::string& name, const PcmClip& clip);
    [[nodiscard]] ALuint SoundBuffer(std::string_view name);
    [[nodiscard]] ALuint MusicBuffer(const AudioClip& clip);
    [[nodiscard]] ALuint SourceOf(const AudioSource& source);
    [[nodiscard]] ALuint NewSource();

    std::function<void(std::string_view)> warning;
    bool failed = false;
    bool warnedSources = false;
    bool directChannels = false;  // stereo music reaches the speakers unpanned
    ALCdevice* ownDevice = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::string, ALuint, std::less<>> buffers;
    std::deque<QueuedClip> queued;
    std::vector<EffectSource> effects;
    std::vector<std::pair<const AudioSource*, ALuint>> sources;
    std::uint64_t playCount = 0;
};

}  // namespace twintilt
