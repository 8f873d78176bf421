#pragma once

#include "core/Event.h"
#include "platform/SkeletonData.h"

namespace twintilt {

class TrackEntry;

// One clip playing on track 0. Raised with the entry as sender:
// - `Event` as playback crosses each event key (once per crossing, every loop);
// - `Complete` each time the clip reaches its end (at the end of every loop when looping).
class TrackEntry : public Object {
public:
    [[nodiscard]] const AnimationClip* Animation() const { return clip; }
    [[nodiscard]] bool Loop() const { return loop; }
    [[nodiscard]] float TrackTime() const { return trackTime; }  // seconds since it started

    twintilt::Event<AnimationEventKey> Event;
    twintilt::Event<TrackEntry> Complete;

private:
    friend class AnimationState;

    const AnimationClip* clip = nullptr;
    bool loop = false;
    float trackTime = 0.0f;
};

}  // namespace twintilt
