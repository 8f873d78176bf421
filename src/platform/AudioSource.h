#pragma once

#include "platform/Component.h"

namespace twintilt {

struct AudioClip;

// Plays one clip at a time. Playback runs on real time (it continues while the game is paused)
// and is tracked here, so isPlaying and time() read the same on every Device; the Device is told
// each change to make it audible.
class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    [[nodiscard]] bool isPlaying() const { return playing && !paused; }
    [[nodiscard]] float time() const { return playbackTime; }  // seconds into the clip

    void Update() override;

private:
    void Notify();
    bool playing = false;
    bool paused = false;
    float playbackTime = 0.0f;
    float lastVolume = -1.0f;
    bool lastMute = false;
};

}  // namespace twintilt
