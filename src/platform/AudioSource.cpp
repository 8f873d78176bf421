/*
 * Keeps the play state and position of one source and tells the device each change through Notify.
 * Update first reports a changed volume or mute, then advances the position and loops or stops at
 * the clip's end.
 */
#include "platform/AudioSource.h"

#include <cmath>

#include "platform/AudioClip.h"
#include "platform/Engine.h"

namespace twintilt {

void AudioSource::Notify(Device::SourceChange change) {
    // Any notice counts as telling the volume, so a change made just before Play is not reported a
    // second time.
    lastVolume = volume;
    lastMute = mute;
    engine().device().AudioSourceChanged(*this, change);
}

void AudioSource::Play() {
    if (clip == nullptr) return;
    playing = true;
    paused = false;
    playbackTime = 0.0f;
    resumedFrame = engine().time.frameCount();
    Notify(Device::SourceChange::Play);
}

void AudioSource::Stop() {
    if (!playing) return;
    playing = false;
    paused = false;
    playbackTime = 0.0f;
    Notify(Device::SourceChange::Stop);
}

void AudioSource::Pause() {
    if (!playing || paused) return;
    paused = true;
    Notify(Device::SourceChange::Pause);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    resumedFrame = engine().time.frameCount();
    Notify(Device::SourceChange::UnPause);
}

void AudioSource::Update() {
    // A stopped source is silent anyway; Play carries the values then.
    if (playing && (volume != lastVolume || mute != lastMute)) Notify(Device::SourceChange::Volume);
    if (!isPlaying() || clip == nullptr || engine().time.frameCount() == resumedFrame) return;
    playbackTime += engine().time.unscaledDeltaTime();
    if (playbackTime < clip->length) return;
    if (loop && clip->length > 0.0f) {
        // Keeps the overshoot: a 2 s clip at 2.5 s goes on from 0.5 s.
        playbackTime = std::fmod(playbackTime, clip->length);
    } else {
        Stop();
    }
}

}  // namespace twintilt
