#pragma once

#include <string>

#include "platform/AnimationState.h"
#include "platform/Component.h"
#include "platform/SkeletonData.h"
#include "platform/TrackEntry.h"

namespace twintilt {

class PoolOfSprites;
class Transform;
class SkeletonAnimation;

// A main-menu character that idles for a random while, drinks once and idles again; at the
// drink's "lata_aplastada" event it releases a crushed can from its pool. Deactivate() ends the
// cycle for good (the idle timer is killed and the drink no longer reports back).
class MainMenuPlayer : public Component {
public:
    PoolOfSprites* cans = nullptr;     // each member carries a MainMenuCan
    Transform* canPosition = nullptr;  // where a crushed can is released
    std::string canEventName = "lata_aplastada";
    std::string drinkEventName = "drinkEvent";       // base of the idle timer's tag
    float minIdleTime = 5.0f;                        // seconds
    float maxIdleTime = 10.0f;                       // seconds
    SkeletonAnimation* skeletonAnimation = nullptr;  // looked up when created
    TrackEntry* entry = nullptr;                     // the last "drink" started

    void PlayIdleAnimation();
    void PlayDrinkAnimation();
    void Deactivate();
    void DrinkEvent(Object* sender, const AnimationEventKey* animationEvent);
    void DrinkFinished(Object* sender, const TrackEntry* trackEntry);
    // The scene object's instance number, "_", then `name`.
    [[nodiscard]] std::string GetEventName(const std::string& name) const;

    void Awake() override;

private:
    void StopListening();

    std::string drinkTag;
};

}  // namespace twintilt
