/*
 * Ties an animation state to its component: attaching registers it with the scene, whose frames
 * then call Advance.
 */
#include "platform/SkeletonAnimation.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace twintilt {

// Hands over the asset on every access, so a changed skeletonDataAsset reaches the state before it
// is used.
AnimationState& SkeletonAnimation::state() {
    animationState.SetData(skeletonDataAsset);
    return animationState;
}

std::string_view SkeletonAnimation::AnimationName() const {
    const TrackEntry* entry = animationState.GetCurrent(0);
    return entry ? std::string_view(entry->Animation()->name) : std::string_view();
}

void SkeletonAnimation::Advance(float deltaTime) { state().Update(deltaTime); }

void SkeletonAnimation::OnAttach() { gameObject().scene().RegisterSkeleton(*this); }

}  // namespace twintilt
