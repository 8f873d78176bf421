#pragma once

#include "core/Event.h"
#include "platform/SkeletonData.h"

namespace twintilt {

class TrackEntry;

// One clip playing on track 0, owned by its AnimationState, which reuses the entry (clearing its
// handlers) at the second SetAnimation after the one that returned it. Raised with the entry as
// sender:
// - `Event` as playback crosses each event key (once per crossing, every loop): in the step that
//   passes the key's time, or that reaches the clip's end for a key at the end;
// - `Complete` each time the clip reaches its end (at the end of every loop when looping).
// A clip that does not loop completes once and then holds its last pose.
class TrackEntry : public Object {
public:
    [[nodiscard]] const AnimationClip* Animation() const { return clip; }
    [[nodiscard]] bool Loop() const { return loop; }
    [[nodiscard]] float TrackTime() const { return trackTime; }  // seconds since it started
    // Seconds into the clip, in [0, duration]: the pose the renderer draws.
    [[nodiscard]] float AnimationTime() const { return animationTime; }

    twintilt::Event<AnimationEventKey> Event;
    twintilt::Event<TrackEntry> Complete;

private:
    friend class AnimationState;

    const AnimationClip* clip = nullptr;
    bool loop = false;
    bool finished = false;  // a one-shot clip that reached its end
    float trackTime = 0.0f;
    float animationTime = 0.0f;
};

}  // namespace twintilt
