/*
 * Runs a menu character's loop of idling and drinking. PlayIdleAnimation starts a random timer,
 * the timer calls PlayDrinkAnimation, and the end of that animation leads through DrinkFinished
 * back to idling. During the drink, DrinkEvent takes a can from the pool and releases it. Awake
 * must come first, since it builds the tag by which the timer is found and killed.
 */
#include "flow/MainMenuPlayer.h"

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "flow/MainMenuCan.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Tweens.h"

namespace twintilt {

void MainMenuPlayer::Awake() {
    skeletonAnimation = gameObject().GetComponent<SkeletonAnimation>();
    drinkTag = GetEventName(drinkEventName);
}

// The instance number keeps characters apart: object 42 gives "42_drinkEvent", so killing one
// character's timer leaves the others running.
std::string MainMenuPlayer::GetEventName(const std::string& name) const {
    return std::to_string(gameObject().GetInstanceID()) + "_" + name;
}

void MainMenuPlayer::PlayIdleAnimation() {
    if (skeletonAnimation != nullptr) skeletonAnimation->state().SetAnimation(0, "idle", true);
    // One idle timer at a time, however often this is asked for.
    engine().tweens.Kill(drinkTag);
    const float idleTime = engine().random.Range(minIdleTime, maxIdleTime);
    engine().tweens.Timer(idleTime).SetId(drinkTag).OnComplete([this] { PlayDrinkAnimation(); });
    StopListening();
}

void MainMenuPlayer::PlayDrinkAnimation() {
    if (skeletonAnimation == nullptr) return;
    entry = skeletonAnimation->state().SetAnimation(0, "drink", false);
    AnimationState& animationState = skeletonAnimation->state();
    // Unsubscribing first keeps one subscription if the drink is started twice; two would run
    // DrinkFinished twice for each completion.
    animationState.Complete.Unsubscribe<&MainMenuPlayer::DrinkFinished>(this);
    animationState.Complete.Subscribe<&MainMenuPlayer::DrinkFinished>(this);
    if (entry != nullptr) entry->Event.Subscribe<&MainMenuPlayer::DrinkEvent>(this);
}

void MainMenuPlayer::DrinkEvent(Object*, const AnimationEventKey* animationEvent) {
    if (animationEvent == nullptr || animationEvent->name != canEventName) return;
    if (cans == nullptr || canPosition == nullptr) return;
    PooledSprite* sprite = cans->GetSprite();
    if (sprite == nullptr) return;
    if (auto* can = sprite->gameObject().GetComponent<MainMenuCan>()) can->Activate(canPosition->position());
}

// Called from within Complete, whose subscription PlayIdleAnimation then removes through
// StopListening.
void MainMenuPlayer::DrinkFinished(Object*, const TrackEntry*) { PlayIdleAnimation(); }

void MainMenuPlayer::Deactivate() {
    engine().tweens.Kill(drinkTag);
    StopListening();
}

void MainMenuPlayer::StopListening() {
    if (entry != nullptr) entry->Event.Unsubscribe<&MainMenuPlayer::DrinkEvent>(this);
    if (skeletonAnimation == nullptr) return;
    skeletonAnimation->state().Complete.Unsubscribe<&MainMenuPlayer::DrinkFinished>(this);
}

}  // namespace twintilt
