#pragma once

#include <string>

#include "core/Event.h"
#include "flow/MusicPlayerState.h"
#include "platform/Component.h"

namespace twintilt {

class AudioSource;
struct AudioClip;

// Plays the music on two sources: one clip (looping or not), or an intro whose last
// `crossDuration` seconds overlap the start of a looping clip so the join has no gap. Fades out,
// pauses, resumes and mutes. `volume` is applied to both sources every frame; the intro timer
// runs on frame time, so it freezes while the game is paused.
// What a caller asked the music player to do; raised for tools that trace a run.
struct MusicOperationArgs {
    const char* op = "";  // "play", "introAndLoop", "stop", "mute", "pause", "resume"
    const AudioClip* clip = nullptr;
    const AudioClip* intro = nullptr;
    const AudioClip* loop = nullptr;
    bool muted = false;
};

class MusicPlayer : public Component {
public:
    // Raised at the start of each operation below, before it takes effect.
    Event<MusicOperationArgs> OnOperation;

    AudioSource* singleMusic = nullptr;  // the single clip or the intro
    AudioSource* loopMusic = nullptr;    // the loop after an intro
    bool isPlayingIntroMusic = false;    // intro playing, loop not started yet
    MusicPlayerState state = MusicPlayerState::None;
    bool isPaused = false;
    float volume = 1.0f;
    float crossDuration = 0.0f;     // seconds before the intro's end at which the loop starts
    float currentIntroTime = 0.0f;  // seconds of frame time since the intro started

    void Play(AudioClip* clip, bool loop, float _volume);
    void PlayIntroAndLoop(AudioClip* intro, AudioClip* loop, float _crossDuration, float _volume);
    // Fades the volume to 0 over `fadeDuration` seconds, then stops; at once when not positive.
    void Stop(float fadeDuration);
    // Both sources stop; `volume` keeps its value until the next Play.
    void StopImmediatly();
    void Mute(bool toggle);
    void Pause();
    void Resume();

    void Awake() override;
    void Update() override;

private:
    void Announce(const MusicOperationArgs& operation);
    void CheckForIntroMusicEnd();
    void PlayLoopMusic();
    void SetVolume();

    std::string fadeTag;
};

}  // namespace twintilt
