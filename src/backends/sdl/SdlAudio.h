#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Device.h"

struct Mix_Chunk;

namespace twintilt {

class AudioSource;
struct SoundGroup;

// The desktop's sound through SDL2_mixer, from clips synthesised after the first frame: nothing
// is heard before the splash ends, so Load only queues the clips and each RenderSlice (once a
// frame) synthesises one sound effect, the first call also starting the music on background
// threads. A clip played before its turn is synthesised then. A sound effect
// plays on any free effect channel (the oldest is cut when all are busy); each AudioSource gets
// a mixer channel of its own for its lifetime. Without a usable audio device Open warns once and
// every call after it does nothing, so the game runs silently.
class SdlAudio {
public:
    explicit SdlAudio(std::function<void(std::string_view)> warn);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts SDL audio and the mixer; false (after one warning, on the first failure only) when
    // there is no usable device.
    bool Open();
    // Queues every clip of `groups` and `music` for RenderSlice; nothing is synthesised yet.
    void Load(const std::vector<SoundGroup>& groups, const std::vector<AudioClip>& music);
    // Once a frame: starts the queued music rendering on background threads (a clip still
    // rendering when it is first played is waited for then) and synthesises the next queued
    // sound effect, one clip a call. True while sound effects are still queued.
    bool RenderSlice();
    [[nodiscard]] std::size_t QueuedSounds() const { return queuedSounds.size(); }
    // Plays `clip` once at `volume` (0..1; already the group's default when `defaultVolume`).
    void PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume);
    // Applies a change of `source` to its channel: Play (its clip, looping when it loops), Stop,
    // Pause, UnPause, Volume (its volume, 0 while muted).
    void SourceChanged(const AudioSource& source, Device::SourceChange change);
    // Stops all sound and releases the mixer and the clips (also on destruction); call it before
    // SDL_Quit when SDL is shut down first.
    void Close();

    [[nodiscard]] bool IsOpen() const { return open; }

private:
    struct OutputFormat {
        int rate = 0;
        std::uint16_t format = 0;
        int channels = 0;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // Samples in the device's format and the mixer chunk that plays them (freed first).
    struct Sample {
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    [[nodiscard]] Mix_Chunk* Store(const std::string& name, std::vector<std::uint8_t> bytes);
    [[nodiscard]] Mix_Chunk* SoundChunk(std::string_view name);
    [[nodiscard]] Mix_Chunk* MusicChunk(const AudioClip& clip);
    [[nodiscard]] int ChannelOf(const AudioSource& source);
    void StartMusic();

    std::function<void(std::string_view)> warning;
    bool open = false;
    bool failed = false;
    bool warnedChannels = false;
    OutputFormat output;
    std::map<std::string, Sample, std::less<>> samples;
    std::deque<std::string> queuedSounds;
    std::vector<AudioClip> queuedMusic;
    std::map<std::string, std::future<std::vector<std::uint8_t>>, std::less<>> rendering;
    // Tells the music threads to give up, so that closing does not wait for whole clips.
    std::atomic<bool> stopMusic = false;
    std::vector<const AudioSource*> sourceChannels;  // index = mixer channel
};

}  // namespace twintilt
