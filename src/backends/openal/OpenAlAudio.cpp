/*
 * Plays sound effects and music through OpenAL. Open or OpenOn leads to Start, which makes the
 * context and the pool of effect sources; a non-null `context` is what the other calls take as
 * open. Clips become OpenAL buffers kept by name in `buffers`: effects through SoundBuffer, music
 * through RenderMusicSlice or, when played sooner, MusicBuffer. PlaySound borrows a source from
 * the pool, while SourceChanged drives the one SourceOf ties to an AudioSource. Close releases
 * everything in the order OpenAL requires.
 */
#include "backends/openal/OpenAlAudio.h"

#include <algorithm>
#include <limits>

#include "backends/procedural/SoundSynth.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/SoundEffects.h"

namespace twintilt {

namespace {

// Not in every implementation's headers (the browser's has no such extension).
constexpr ALenum kDirectChannels = 0x1033;

float SourceGain(const AudioSource& source) {
    return source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
}

ALint StateOf(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::function<void(std::string_view)> warn) : warning(std::move(warn)) {}

OpenAlAudio::~OpenAlAudio() { Close(); }

// Marks the failure as lasting: Open and OpenOn then return false at once, which is why the
// warning comes once. Close does not clear the mark.
bool OpenAlAudio::Fail(const std::string& problem) {
    failed = true;
    if (warning) warning("Audio: no sound device (" + problem + "); the game runs silently");
    return false;
}

bool OpenAlAudio::Open() {
    if (IsOpen()) return true;
    if (failed) return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return Fail("no output device");
    // Set before Start so that its failure path closes the device. OpenOn leaves this null, and so
    // the caller's device is not closed here.
    ownDevice = device;
    return Start(device, nullptr);
}

bool OpenAlAudio::OpenOn(ALCdevice* device, const ALCint* contextAttributes) {
    if (IsOpen()) return true;
    if (failed) return false;
    if (device == nullptr) return Fail("no output device");
    return Start(device, contextAttributes);
}

bool OpenAlAudio::Start(ALCdevice* device, const ALCint* contextAttributes) {
    context = alcCreateContext(device, contextAttributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        context = nullptr;
        if (ownDevice != nullptr) alcCloseDevice(ownDevice);
        ownDevice = nullptr;
        return Fail("no audio context");
    }
    // The extension query needs a current context, so it comes after alcMakeContextCurrent, and
    // before NewSource reads the result.
    directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    for (int i = 0; i < kEffectSources; ++i) {
        const ALuint id = NewSource();
        // An implementation may offer fewer sources than asked for. The pool then stays smaller,
        // and Start still succeeds even with none.
        if (id == 0) break;
        effects.push_back({id, 0});
    }
    return true;
}

// Returns 0 on failure, a name OpenAL does not give to a source.
ALuint OpenAlAudio::NewSource() {
    ALuint id = 0;
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Plain two-dimensional playback: nothing moves or fades with distance.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    if (directChannels) alSourcei(id, kDirectChannels, AL_TRUE);
    return id;
}

void OpenAlAudio::Load(const std::vector<SoundGroup>& groups, const std::vector<AudioClip>& music) {
    if (!IsOpen()) return;
    for (const SoundGroup& group : groups) {
        for (const std::string& clip : group.clips) static_cast<void>(SoundBuffer(clip));
    }
    for (const AudioClip& clip : music) {
        // A clip already rendered or waiting is skipped, so a repeated Load does not queue it
        // twice.
        const bool known = buffers.contains(clip.name) ||
                           std::any_of(queued.begin(), queued.end(),
                                       [&](const QueuedClip& waiting) { return waiting.name == clip.name; });
        if (!known) queued.push_back({clip.name, clip.length, std::nullopt});
    }
}

// Works on the front clip until Advance reports it done, then stores it and drops it. If Store
// fails the clip leaves the queue too, and MusicBuffer renders it again when it is played.
bool OpenAlAudio::RenderMusicSlice() {
    if (!IsOpen() || queued.empty()) return false;
    QueuedClip& next = queued.front();
    if (!next.render) next.render.emplace(next.name, next.length);
    if (next.render->Advance(kMusicUnitsPerSlice)) {
        static_cast<void>(Store(next.name, next.render->Take()));
        queued.pop_front();
    }
    return !queued.empty();
}

// Copies the samples into a new buffer and records it under `name`. An empty clip or an OpenAL
// error gives 0 and records nothing, so a later request tries again.
ALuint OpenAlAudio::Store(const std::string& name, const PcmClip& clip) {
    const std::vector<std::int16_t> pcm = clip.Int16();
    if (pcm.empty()) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Capped so that the cast to ALsizei cannot overflow.
    const auto bytes = static_cast<ALsizei>(std::min(
        pcm.size() * sizeof(std::int16_t), static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())));
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(), bytes,
                 PcmClip::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers.insert_or_assign(name, buffer);
    return buffer;
}

ALuint OpenAlAudio::SoundBuffer(std::string_view name) {
    const auto found = buffers.find(name);
    if (found != buffers.end()) return found->second;
    return Store(std::string(name), SoundSynth::Render(name));
}

// Looks for the clip in three places: the finished buffers, the queue, and last a full render on
// the spot. A queued clip whose rendering has begun goes on from there through Take; one not begun
// is rendered whole within this call, which can hold up the frame.
ALuint OpenAlAudio::MusicBuffer(const AudioClip& clip) {
    const auto found = buffers.find(clip.name);
    if (found != buffers.end()) return found->second;
    const auto waiting = std::find_if(queued.begin(), queued.end(),
                                      [&](const QueuedClip& next) { return next.name == clip.name; });
    if (waiting != queued.end()) {
        const ALuint buffer =
            Store(clip.name,
                  waiting->render ? waiting->render->Take() : MusicSynth::Render(clip.name, waiting->length));
        // Erased after its name and render have been used, so that RenderMusicSlice does not
        // render the clip a second time.
        queued.erase(waiting);
        return buffer;
    }
    // A clip the content did not list: rendered on first use.
    return Store(clip.name, MusicSynth::Render(clip.name, clip.length));
}

// Finds the source by the address of the AudioSource and makes one on its first change, whatever
// that change is. Entries stay until Close, so a ninth distinct AudioSource gets 0 and stays
// silent.
ALuint OpenAlAudio::SourceOf(const AudioSource& source) {
    for (const auto& [owner, id] : sources) {
        if (owner == &source) return id;
    }
    const ALuint id = sources.size() < static_cast<std::size_t>(kAudioSources) ? NewSource() : 0;
    if (id == 0) {
        if (!warnedSources && warning)
            warning("Audio: more audio sources than OpenAL sources; the rest are silent");
        warnedSources = true;
        return 0;
    }
    sources.emplace_back(&source, id);
    return id;
}

void OpenAlAudio::PlaySound(std::string_view, std::string_view clip, float volume, bool) {
    if (!IsOpen() || effects.empty()) return;
    const ALuint buffer = SoundBuffer(clip);
    if (buffer == 0) return;
    auto chosen = std::find_if(effects.begin(), effects.end(), [](const EffectSource& effect) {
        const ALint state = StateOf(effect.id);
        return state != AL_PLAYING && state != AL_PAUSED;
    });
    if (chosen == effects.end()) {
        // With the whole pool busy, the lowest play number is the oldest: among sources started as
        // 7, 5 and 9, the one with 5 is cut. The empty-pool test above keeps this iterator valid.
        chosen = std::min_element(
            effects.begin(), effects.end(),
            [](const EffectSource& a, const EffectSource& b) { return a.started < b.started; });
    }
    // OpenAL refuses a new buffer on a source that is playing or paused, so the stop must come
    // first.
    alSourceStop(chosen->id);
    alSourcei(chosen->id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(chosen->id, AL_LOOPING, AL_FALSE);
    alSourcef(chosen->id, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(chosen->id);
    chosen->started = ++playCount;
}

void OpenAlAudio::SourceChanged(const AudioSource& source, Device::SourceChange change) {
    if (!IsOpen()) return;
    const ALuint id = SourceOf(source);
    if (id == 0) return;
    switch (change) {
        case Device::SourceChange::Play: {
            // Fetched before the stop, so the old clip plays on while a new one is rendered. With
            // no clip or no buffer the source is still stopped.
            const ALuint buffer = source.clip != nullptr ? MusicBuffer(*source.clip) : 0;
            alSourceStop(id);
            if (buffer == 0) return;
            alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
            alSourcef(id, AL_GAIN, SourceGain(source));
            alSourcePlay(id);
            break;
        }
        case Device::SourceChange::Stop:
            alSourceStop(id);
            break;
        case Device::SourceChange::Pause:
            if (StateOf(id) == AL_PLAYING) alSourcePause(id);
            break;
        // The state test matters: alSourcePlay on a stopped or unused source would start it from
        // the beginning.
        case Device::SourceChange::UnPause:
            // Playing a paused source resumes it where it stopped.
            if (StateOf(id) == AL_PAUSED) alSourcePlay(id);
            break;
        case Device::SourceChange::Volume:
            // SourceGain reads both mute and volume, so this case also serves a change of mute.
            alSourcef(id, AL_GAIN, SourceGain(source));
            break;
    }
}

void OpenAlAudio::Close() {
    if (!IsOpen()) return;
    std::vector<ALuint> ids;
    for (const EffectSource& effect : effects) ids.push_back(effect.id);
    for (const auto& [owner, id] : sources) ids.push_back(id);
    for (const ALuint id : ids) {
        // OpenAL will not delete a buffer still attached to a source, so sources are stopped,
        // detached and deleted before the buffers go.
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
    }
    if (!ids.empty()) alDeleteSources(static_cast<ALsizei>(ids.size()), ids.data());
    for (const auto& [name, buffer] : buffers) alDeleteBuffers(1, &buffer);
    effects.clear();
    sources.clear();
    buffers.clear();
    queued.clear();
    // A context must not be current when destroyed, and the device can be closed only once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    // Makes IsOpen false, so a second Close, such as the destructor's, does nothing.
    context = nullptr;
    if (ownDevice != nullptr) alcCloseDevice(ownDevice);
    ownDevice = nullptr;
}

}  // namespace twintilt
