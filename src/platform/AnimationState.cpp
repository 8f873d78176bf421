#include "platform/AnimationState.h"

#include <cassert>
#include <cmath>

#include "platform/SkeletonData.h"

namespace twintilt {

TrackEntry* AnimationState::SetAnimation(int track, std::string_view clipName, bool loop) {
    assert(track == 0 && "only track 0 exists");
    if (track != 0 || skeletonData == nullptr) return nullptr;
    const AnimationClip* clip = skeletonData->FindClip(clipName);
    if (clip == nullptr) return nullptr;

    TrackEntry& entry = entries[nextSlot];
    nextSlot = 1 - nextSlot;
    // Clear keeps the handler storage, so resubscribing allocates nothing after warm-up.
    entry.Event.Clear();
    entry.Complete.Clear();
    entry.clip = clip;
    entry.loop = loop;
    entry.finished = false;
    entry.trackTime = 0.0f;
    entry.animationTime = 0.0f;
    current = &entry;
    ++generation;
    return &entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const { return track == 0 ? current : nullptr; }

void AnimationState::ClearTrack(int track) {
    if (track != 0) return;
    current = nullptr;
    ++generation;
}

void AnimationState::SetToSetupPose() {
    if (current == nullptr) return;
    current->finished = false;
    current->trackTime = 0.0f;
    current->animationTime = 0.0f;
    ++generation;
}

bool AnimationState::RaiseEvents(TrackEntry& entry, float from, float to, bool includeTo,
                                 std::uint32_t generationAtStart) {
    for (const AnimationEventKey& key : entry.clip->events) {
        const bool crossed = key.time >= from && (key.time < to || (includeTo && key.time == to));
        if (!crossed) continue;
        entry.Event.Raise(&entry, &key);
        if (generation != generationAtStart) return false;
    }
    return true;
}

void AnimationState::Update(float deltaTime) {
    if (current == nullptr || !(deltaTime > 0.0f)) return;
    TrackEntry& entry = *current;
    entry.trackTime += deltaTime;
    if (entry.finished) return;

    const std::uint32_t startGeneration = generation;
    const float duration = entry.clip->duration;
    float remaining = deltaTime;
    // One pass per loop boundary crossed, so a long step still reports every loop, up to a bound:
    // for a clip far shorter than the step, subtracting its length may no longer change the
    // remaining time, and the loop would never end.
    for (int loops = 0;; ++loops) {
        if (loops == kMostLoopsReportedPerUpdate) {
            entry.animationTime = std::fmod(remaining, duration);
            return;
        }
        const float from = entry.animationTime;
        const float toEnd = duration - from;
        if (remaining < toEnd) {
            entry.animationTime = from + remaining;
            RaiseEvents(entry, from, entry.animationTime, false, startGeneration);
            return;
        }
        remaining -= toEnd;
        entry.animationTime = duration;
        if (!RaiseEvents(entry, from, duration, true, startGeneration)) return;
        if (!entry.loop) entry.finished = true;
        entry.Complete.Raise(&entry, &entry);
        if (generation != startGeneration) return;
        Complete.Raise(this, &entry);
        if (generation != startGeneration || !entry.loop) return;
        entry.animationTime = 0.0f;
        // A clip without length completes once per update instead of forever.
        if (!(duration > 0.0f) || !(remaining > 0.0f)) return;
    }
}

}  // namespace twintilt
