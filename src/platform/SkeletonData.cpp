/*
 * Finds a clip by exact name; the first of any duplicates wins.
 */
#include "platform/SkeletonData.h"

namespace twintilt {

const AnimationClip* SkeletonData::FindClip(std::string_view clipName) const {
    for (const AnimationClip& clip : clips) {
        // Points into clips, so changing that vector can invalidate it.
        if (clip.name == clipName) return &clip;
    }
    return nullptr;
}

}  // namespace twintilt
