#pragma once

#include <string_view>

#include "platform/AnimationState.h"
#include "platform/Component.h"

namespace twintilt {

class SkeletonData;

// The skeletal animation component. The Scene advances it on scaled time after the tweens;
// Advance() steps it explicitly (paused screens pass real time). The renderer reads the current
// clip and its time to draw the pose, mirrored when flipX, with the model's colour alpha.
// `skeletonDataAsset` may be set or changed at any time: the state picks it up whenever it is
// reached through state() or advanced.
class SkeletonAnimation : public Component {
public:
    SkeletonData* skeletonDataAsset = nullptr;
    bool loop = false;  // the loop flag last asked for; stored for the game, playback reads the entry's
    bool flipX = false;
    float alpha = 1.0f;

    [[nodiscard]] AnimationState& state();
    [[nodiscard]] const AnimationState& state() const { return animationState; }
    // Name of the clip on track 0, empty when none.
    [[nodiscard]] std::string_view AnimationName() const;
    // Back to the setup pose: the current clip's time goes to 0 without firing anything.
    void SetToSetupPose() { animationState.SetToSetupPose(); }
    // Seconds; events and completions are raised inside this call.
    void Advance(float deltaTime);

protected:
    void OnAttach() override;

private:
    AnimationState animationState;
};

}  // namespace twintilt
