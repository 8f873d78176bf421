/*
 * Looks up an actor's components once in Awake and drives its visibility, clips and death through
 * them; each pointer is tested before use, so an actor may lack any of them.
 */
#include "combat/Actor.h"

#include "effects/Gibber.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"

namespace twintilt {

void Actor::Awake() {
    meshRenderer = gameObject().GetComponent<Renderer>();
    animation = gameObject().GetComponent<SkeletonAnimation>();
    gibber = gameObject().GetComponent<Gibber>();
    if (gibber) {
        if (animation && animation->skeletonDataAsset)
            gibber->spriteCollectionData = animation->skeletonDataAsset->atlas;
        gibber->GenerateGibs(gameObject().scene().FindWithTag("Gibs"));
    }
    gameObject().SetActive(false);
    OnAwake();
}

void Actor::Activate() {
    isActive = true;
    if (meshRenderer) meshRenderer->enabled = true;
    gameObject().SetActive(true);
}

void Actor::Deactivate() {
    isActive = false;
    if (meshRenderer) meshRenderer->enabled = false;
    gameObject().SetActive(false);
}

void Actor::Kill() {
    if (gibber) {
        gibber->FindRandomGibs();
        gibber->ShowGibs(transform().position().XY());
    }
    // The call is virtual, so a subclass's own clean-up runs too. The event comes after it, so a
    // handler that calls Activate() is not undone here.
    Deactivate();
    const KillEventArgs args{this};
    OnKill.Raise(this, &args);
}

void Actor::PlayAnimation(std::string_view _animationName, bool _loop) {
    // A clip requested while inactive is dropped, not queued for the next Activate().
    if (!isActive || !animation) return;
    animation->state().SetAnimation(0, _animationName, _loop);
    animation->loop = _loop;
}

void Actor::SetIdle() { PlayAnimation("idle", true); }

}  // namespace twintilt
