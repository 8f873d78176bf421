#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/Event.h"
#include "platform/TrackEntry.h"

namespace twintilt {

class SkeletonData;

// Track 0 of a skeletal model. Setting an animation replaces the current entry with a mix of 0;
// the replaced entry's handlers no longer fire. `Complete` is raised (sender: this state,
// args: the entry) after the entry's own Complete, each time an entry completes.
// Handlers may set, clear or rewind the track; the update that raised them then stops, so the
// replaced entry reports nothing more (not even the state's Complete).
class AnimationState : public Object {
public:
    explicit AnimationState(const SkeletonData* data = nullptr) : skeletonData(data) {}

    void SetData(const SkeletonData* data) { skeletonData = data; }
    // Null (and the track left as it was) when the clip is unknown, there is no data or the
    // track is not 0.
    TrackEntry* SetAnimation(int track, std::string_view clipName, bool loop);
    [[nodiscard]] TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    // The current entry back to its start, firing nothing; a finished one-shot clip plays again.
    void SetToSetupPose();
    // Advances by `deltaTime` seconds (nothing for 0 or less), raising events and completions.
    // A step that spans more loops than kMostLoopsReportedPerUpdate reports that many and skips
    // the rest, keeping the pose in step with the time.
    void Update(float deltaTime);

    static constexpr int kMostLoopsReportedPerUpdate = 64;

    Event<TrackEntry> Complete;

private:
    // False when a handler changed the track, so the caller must stop.
    bool RaiseEvents(TrackEntry& entry, float from, float to, bool includeTo,
                     std::uint32_t generationAtStart);

    const SkeletonData* skeletonData;
    // Two entries used in turn, cleared on reuse, so starting clips allocates nothing.
    std::array<TrackEntry, 2> entries;
    TrackEntry* current = nullptr;
    std::size_t nextSlot = 0;
    // Bumped by every change of the track; an update in progress compares it after each raise.
    std::uint32_t generation = 0;
};

}  // namespace twintilt
