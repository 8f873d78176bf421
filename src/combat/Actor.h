#pragma once

#include <string_view>

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class SkeletonAnimation;
class Renderer;
class Gibber;

// Base of every animated character: its skeletal animation, its gibs, an active flag and the kill
// sequence. Created hidden (its object is deactivated in Awake); Activate() shows it, Deactivate()
// hides it quietly, Kill() bursts it into gibs, hides it and then raises OnKill.
class Actor : public Component {
public:
    [[nodiscard]] bool IsActive() const { return isActive; }

    virtual void Activate();
    virtual void Deactivate();
    // Gibs at the actor's position, Deactivate(), then OnKill (handlers see an inactive actor).
    virtual void Kill();
    // Runs at the end of Awake, once the lookups and the gibs are done.
    virtual void OnAwake() {}

    // Plays a clip on track 0 with no mix; ignored while the actor is inactive.
    void PlayAnimation(std::string_view _animationName, bool _loop);
    void SetIdle();

    Event<KillEventArgs> OnKill;

    void Awake() override;

protected:
    SkeletonAnimation* animation = nullptr;
    Renderer* meshRenderer = nullptr;
    Gibber* gibber = nullptr;
    bool isActive = false;
};

}  // namespace twintilt
