/*
 * Drives two audio sources, one for a single clip or an intro and one for the loop that follows.
 * Operations such as Play announce themselves, then set clips, state and volume; Update does the
 * rest each frame, watching for the intro's end and copying the shared volume to both sources. A
 * fade changes just that volume through a tween, so it is heard by way of Update.
 */
#include "flow/MusicPlayer.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/Tweens.h"

namespace twintilt {

void MusicPlayer::Awake() {
    // Our sources have no spatial positioning, so plain two-dimensional playback needs no set-up.
    fadeTag = "musicFade_" + std::to_string(GetInstanceID());
    isPlayingIntroMusic = false;
    state = MusicPlayerState::None;
}

void MusicPlayer::Announce(const MusicOperationArgs& operation) {
    // The record passed in is a temporary of the caller, so its address holds only for the length
    // of the announcing call; a handler must copy what it wants to keep.
    if (OnOperation.HasHandlers()) OnOperation.Raise(this, &operation);
}

void MusicPlayer::Play(AudioClip* clip, bool loop, float _volume) {
    Announce({"play", clip, nullptr, nullptr, false});
    volume = _volume;
    if (singleMusic != nullptr) {
        singleMusic->clip = clip;
        singleMusic->loop = loop;
    }
    isPaused = false;
    state = MusicPlayerState::Single;
    if (singleMusic != nullptr) singleMusic->Play();
    crossDuration = 0.0f;
    currentIntroTime = 0.0f;
}

void MusicPlayer::PlayIntroAndLoop(AudioClip* intro, AudioClip* loop, float _crossDuration, float _volume) {
    Announce({"introAndLoop", nullptr, intro, loop, false});
    volume = _volume;
    if (singleMusic != nullptr) {
        singleMusic->clip = intro;
        singleMusic->loop = false;
    }
    if (loopMusic != nullptr) {
        loopMusic->clip = loop;
        loopMusic->loop = true;
    }
    isPlayingIntroMusic = true;
    isPaused = false;
    state = MusicPlayerState::IntroAndLoop;
    if (singleMusic != nullptr) singleMusic->Play();
    if (loopMusic != nullptr) {
        // Started and stopped at once so the loop's data is ready when the intro ends.
        loopMusic->Play();
        loopMusic->Stop();
    }
    crossDuration = _crossDuration;
    currentIntroTime = 0.0f;
}

// The fade leaves state and sources untouched until it completes, so music still counts as playing
// meanwhile; StopImmediatly then resets them.
void MusicPlayer::Stop(float fadeDuration) {
    Announce({"stop", nullptr, nullptr, nullptr, false});
    if (fadeDuration <= 0.0f) {
        StopImmediatly();
        return;
    }
    engine()
        .tweens.To([this] { return volume; }, [this](float value) { volume = value; }, 0.0f, fadeDuration)
        .SetId(fadeTag)
        .OnComplete([this] { StopImmediatly(); });
}

void MusicPlayer::StopImmediatly() {
    if (singleMusic != nullptr) singleMusic->Stop();
    if (loopMusic != nullptr) loopMusic->Stop();
    isPaused = false;
    isPlayingIntroMusic = false;
    state = MusicPlayerState::None;
    crossDuration = 0.0f;
}

void MusicPlayer::Mute(bool toggle) {
    Announce({"mute", nullptr, nullptr, nullptr, toggle});
    if (singleMusic != nullptr) singleMusic->mute = toggle;
    if (loopMusic != nullptr) loopMusic->mute = toggle;
}

void MusicPlayer::Pause() {
    Announce({"pause", nullptr, nullptr, nullptr, false});
    if (singleMusic != nullptr) singleMusic->Pause();
    if (loopMusic != nullptr) loopMusic->Pause();
    isPaused = true;
}

void MusicPlayer::Resume() {
    Announce({"resume", nullptr, nullptr, nullptr, false});
    if (!isPaused) return;
    // The flag falls when the loop starts, so a pause during the intro resumes singleMusic and a
    // later one loopMusic; the Single state uses singleMusic.
    const bool loopStarted = state == MusicPlayerState::IntroAndLoop && !isPlayingIntroMusic;
    AudioSource* source = loopStarted ? loopMusic : singleMusic;
    if (source != nullptr) source->UnPause();
    isPaused = false;
}

void MusicPlayer::Update() {
    // A paused player must not advance the intro timer, or the loop would start during the pause.
    if (!isPaused) CheckForIntroMusicEnd();
    SetVolume();
}

void MusicPlayer::CheckForIntroMusicEnd() {
    if (state != MusicPlayerState::IntroAndLoop || !isPlayingIntroMusic) return;
    currentIntroTime += engine().time.deltaTime();
    const bool introStopped = singleMusic == nullptr || !singleMusic->isPlaying();
    const float introLength =
        singleMusic != nullptr && singleMusic->clip != nullptr ? singleMusic->clip->length : 0.0f;
    // A 20 second intro with a 2 second overlap starts the loop once 18 seconds have been counted.
    // An intro that stops sooner starts it earlier, and a missing clip has length 0, so the loop
    // starts at the first check.
    if (introStopped || currentIntroTime >= introLength - crossDuration) PlayLoopMusic();
}

void MusicPlayer::PlayLoopMusic() {
    isPlayingIntroMusic = false;
    // The intro keeps playing: its last crossDuration seconds sound over the loop's start.
    if (loopMusic != nullptr) loopMusic->Play();
    crossDuration = 0.0f;
    currentIntroTime = 0.0f;
}

void MusicPlayer::SetVolume() {
    if (singleMusic != nullptr) singleMusic->volume = volume;
    if (loopMusic != nullptr) loopMusic->volume = volume;
}

}  // namespace twintilt
