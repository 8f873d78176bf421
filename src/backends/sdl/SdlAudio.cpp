/*
 * Synthesises effects and music, converts them to the device's format and plays them through
 * SDL_mixer. Until Open succeeds the other calls do nothing. Load only queues names; RenderSlice
 * then starts the music on background tasks and renders one effect per call on the calling thread,
 * while a clip played earlier than that is rendered on demand. Finished clips of both kinds share
 * the `samples` cache, keyed by name. Each audio source holds a mixer channel of its own, and
 * effects share the remaining channels as one group.
 */
#include "backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "backends/procedural/MusicSynth.h"
#include "backends/procedural/SoundSynth.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/SoundEffects.h"

namespace twintilt {

namespace {

constexpr int kSourceChannels = 8;  // reserved, one per AudioSource
constexpr int kEffectChannels = 24;
constexpr int kEffectGroup = 1;

// The synthesiser's 44100 Hz 16-bit samples in whatever format the device opened with.
std::vector<std::uint8_t> ToDevice(const PcmClip& clip, int rate, std::uint16_t format, int channels) {
    const std::vector<std::int16_t> pcm = clip.Int16();
    const std::size_t length = pcm.size() * sizeof(std::int16_t);
    SDL_AudioCVT conversion{};
    const int needed = SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()),
                                         PcmClip::kSampleRate, format, static_cast<Uint8>(channels), rate);
    if (needed < 0) return {};
    // SDL converts in place and may need room to grow: 1000 bytes with a len_mult of 2 get a
    // 2000-byte buffer. The true length is known only afterwards, as len_cvt.
    std::vector<std::uint8_t> bytes(length * static_cast<std::size_t>(std::max(1, conversion.len_mult)), 0);
    std::memcpy(bytes.data(), pcm.data(), length);
    // 0 means the formats already match, so the copied samples are returned as they are.
    if (needed == 0) {
        bytes.resize(length);
        return bytes;
    }
    conversion.buf = bytes.data();
    conversion.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&conversion) != 0) return {};
    bytes.resize(static_cast<std::size_t>(conversion.len_cvt));
    return bytes;
}

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, and 1.5 is clamped to 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SourceVolume(const AudioSource& source) { return source.mute ? 0 : MixVolume(source.volume); }

}  // namespace

// For a chunk made by Mix_QuickLoad_RAW this frees only the chunk itself; the samples belong to
// the byte vector stored beside it.
void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudio::SdlAudio(std::function<void(std::string_view)> warn) : warning(std::move(warn)) {}

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (open) return true;
    // A failure is remembered, so the device is not tried again and the warning appears once.
    if (failed) return false;
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else if (Mix_OpenAudio(PcmClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = Mix_GetError();
        // The subsystem did start, and Close will not undo it because `open` stays false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!problem.empty()) {
        failed = true;
        if (warning) warning("Audio: no sound device (" + problem + "); the game runs silently");
        return false;
    }
    // The device may have opened with another rate or channel count than requested. Clips are
    // converted to the values read here, since Mix_QuickLoad_RAW converts nothing itself.
    Mix_QuerySpec(&output.rate, &output.format, &output.channels);
    Mix_AllocateChannels(kSourceChannels + kEffectChannels);
    // Channels 0 to 7 go to the sources and 8 to 31 form the effect group, whose bounds are
    // inclusive.
    Mix_ReserveChannels(kSourceChannels);
    Mix_GroupChannels(kSourceChannels, kSourceChannels + kEffectChannels - 1, kEffectGroup);
    open = true;
    return true;
}

void SdlAudio::Load(const std::vector<SoundGroup>& groups, const std::vector<AudioClip>& music) {
    if (!open) return;
    for (const SoundGroup& group : groups) {
        for (const std::string& clip : group.clips) {
            if (!samples.contains(clip) &&
                std::find(queuedSounds.begin(), queuedSounds.end(), clip) == queuedSounds.end())
                queuedSounds.push_back(clip);
        }
    }
    // Repeated music names are let through here; StartMusic drops them.
    queuedMusic.insert(queuedMusic.end(), music.begin(), music.end());
}

// Returns whether effects are still queued; music still rendering does not count. With a cached
// clip and a new one queued, one call skips the first, renders the second and returns false.
bool SdlAudio::RenderSlice() {
    if (!open) return false;
    StartMusic();
    while (!queuedSounds.empty()) {
        const std::string next = std::move(queuedSounds.front());
        queuedSounds.pop_front();
        // One already played (and so synthesised) costs nothing; the slice goes to the next.
        if (samples.contains(next)) continue;
        static_cast<void>(SoundChunk(next));
        break;
    }
    return !queuedSounds.empty();
}

// Starts one task for each queued clip that is neither cached nor already rendering.
void SdlAudio::StartMusic() {
    const OutputFormat device = output;
    for (const AudioClip& clip : queuedMusic) {
        if (samples.contains(clip.name) || rendering.contains(clip.name)) continue;
        // The task gets its own copies of the name, length and output format, and shares only the
        // stop flag, which has to outlive it.
        rendering.emplace(clip.name, std::async(std::launch::async, [name = clip.name, length = clip.length,
                                                                     device, stop = &stopMusic] {
                              // The stop flag is read between batches of units, so Close waits for
                              // at most the current batch before a render gives up with an empty
                              // result.
                              constexpr int kUnitsBetweenChecks = 8;
                              MusicRender render(name, length);
                              while (!render.Advance(kUnitsBetweenChecks)) {
                                  if (stop->load()) return std::vector<std::uint8_t>{};
                              }
                              return ToDevice(render.Take(), device.rate, device.format, device.channels);
                          }));
    }
    queuedMusic.clear();
}

Mix_Chunk* SdlAudio::Store(const std::string& name, std::vector<std::uint8_t> bytes) {
    // Empty bytes mean a failed conversion or a stopped render. Nothing is cached then, so a later
    // request for the name renders it again.
    if (bytes.empty()) return nullptr;
    Sample& sample = samples[name];
    sample.bytes = std::move(bytes);
    // The chunk points into `sample.bytes` without copying, so those bytes must stay unchanged for
    // as long as the chunk exists. Callers look the name up first, so a cached chunk is not
    // replaced while it plays.
    sample.chunk.reset(Mix_QuickLoad_RAW(sample.bytes.data(), static_cast<Uint32>(sample.bytes.size())));
    return sample.chunk.get();
}

Mix_Chunk* SdlAudio::SoundChunk(std::string_view name) {
    const auto found = samples.find(name);
    if (found != samples.end()) return found->second.chunk.get();
    return Store(std::string(name),
                 ToDevice(SoundSynth::Render(name), output.rate, output.format, output.channels));
}

Mix_Chunk* SdlAudio::MusicChunk(const AudioClip& clip) {
    const auto found = samples.find(clip.name);
    if (found != samples.end()) return found->second.chunk.get();
    const auto pending = rendering.find(clip.name);
    if (pending != rendering.end()) {
        // Blocks until the task is done, so music played early waits for the rest of its
        // rendering.
        std::vector<std::uint8_t> bytes = pending->second.get();
        rendering.erase(pending);
        return Store(clip.name, std::move(bytes));
    }
    // Not rendering (a clip the content did not list, or one played before the first slice):
    // rendered now.
    return Store(clip.name, ToDevice(MusicSynth::Render(clip.name, clip.length), output.rate, output.format,
                                     output.channels));
}

// A source's channel is its position in `sourceChannels`: the third source to appear gets channel
// 2 and keeps it until Close. A ninth gets -1, and its changes are ignored.
int SdlAudio::ChannelOf(const AudioSource& source) {
    const auto found = std::find(sourceChannels.begin(), sourceChannels.end(), &source);
    if (found != sourceChannels.end()) return static_cast<int>(found - sourceChannels.begin());
    if (sourceChannels.size() >= static_cast<std::size_t>(kSourceChannels)) {
        if (!warnedChannels && warning)
            warning("Audio: more audio sources than mixer channels; the rest are silent");
        warnedChannels = true;
        return -1;
    }
    sourceChannels.push_back(&source);
    return static_cast<int>(sourceChannels.size()) - 1;
}

void SdlAudio::PlaySound(std::string_view, std::string_view clip, float volume, bool) {
    if (!open) return;
    Mix_Chunk* chunk = SoundChunk(clip);
    if (chunk == nullptr) return;
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) {
        // With all effect channels busy, the effect that has played longest gives way to the new
        // one.
        channel = Mix_GroupOldest(kEffectGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    // Set before playback starts, as the channel still has the volume of its previous effect.
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::SourceChanged(const AudioSource& source, Device::SourceChange change) {
    if (!open) return;
    const int channel = ChannelOf(source);
    if (channel < 0) return;
    switch (change) {
        case Device::SourceChange::Play: {
            // Fetched before the halt, so what is playing goes on while a clip is still being
            // rendered. The halt then happens even without a chunk, which leaves the source
            // silent.
            Mix_Chunk* chunk = source.clip != nullptr ? MusicChunk(*source.clip) : nullptr;
            Mix_HaltChannel(channel);
            if (chunk == nullptr) return;
            Mix_Volume(channel, SourceVolume(source));
            // The mixer counts extra repeats: -1 loops without end and 0 plays the clip once.
            Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0);
            break;
        }
        case Device::SourceChange::Stop:
            Mix_HaltChannel(channel);
            break;
        case Device::SourceChange::Pause:
            Mix_Pause(channel);
            break;
        case Device::SourceChange::UnPause:
            Mix_Resume(channel);
            break;
        case Device::SourceChange::Volume:
            Mix_Volume(channel, SourceVolume(source));
            break;
    }
}

void SdlAudio::Close() {
    if (!open) return;
    // Playback stops first because the channels read from the buffers freed below.
    Mix_HaltChannel(-1);
    stopMusic = true;
    // Destroying a future from std::async waits for its task, so none still uses the stop flag
    // when it is reset for a later Open.
    rendering.clear();
    stopMusic = false;
    // The chunks are freed while the mixer is still open, so this comes before Mix_CloseAudio.
    samples.clear();
    queuedSounds.clear();
    queuedMusic.clear();
    sourceChannels.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

}  // namespace twintilt
