#pragma once

#include "platform/Component.h"
#include "platform/Device.h"

namespace twintilt {

struct AudioClip;

// Plays one clip at a time. Playback runs on real time (it continues while the game is paused)
// and is tracked here, so isPlaying and time() read the same on every Device; the Device is told
// each change to make it audible: Play, Stop (also when a clip ends by itself), Pause, UnPause,
// and Volume whenever volume or mute of a playing or paused source differ from what it was last
// told (checked every frame).
// The frame in which the source starts or resumes does not count towards its time.
class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;

    // Restarts the clip from its start (nothing without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    [[nodiscard]] bool isPlaying() const { return playing && !paused; }
    [[nodiscard]] float time() const { return playbackTime; }  // seconds into the clip

    void Update() override;

private:
    void Notify(Device::SourceChange change);
    bool playing = false;
    bool paused = false;
    float playbackTime = 0.0f;
    long resumedFrame = -1;  // frame count at the last Play or UnPause
    float lastVolume = -1.0f;
    bool lastMute = false;
};

}  // namespace twintilt
