#pragma once

#include <array>
#include <string_view>

#include "core/Event.h"
#include "platform/TrackEntry.h"

namespace twintilt {

class SkeletonData;

// Track 0 of a skeletal model. Setting an animation replaces the current entry with a mix of 0;
// the replaced entry's handlers no longer fire. `Complete` is raised (sender: this state,
// args: the entry) after the entry's own Complete, each time an entry completes.
class AnimationState : public Object {
public:
    explicit AnimationState(const SkeletonData* data = nullptr) : skeletonData(data) {}

    void SetData(const SkeletonData* data) { skeletonData = data; }
    // Null (and the track left as it was) when the clip is unknown.
    TrackEntry* SetAnimation(int track, std::string_view clipName, bool loop);
    [[nodiscard]] TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void Update(float deltaTime);

    Event<TrackEntry> Complete;

private:
    const SkeletonData* skeletonData;
    // Two entries used in turn, cleared on reuse, so starting clips allocates nothing.
    std::array<TrackEntry, 2> entries;
    TrackEntry* current = nullptr;
};

}  // namespace twintilt
