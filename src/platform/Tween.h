#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Ease.h"

namespace twintilt {

class Curve;
class Transform;
class Sprite;

enum class LoopType { Restart, Yoyo };

// One running animation of the tween facility, owned by Tweens. Configure it right after it is
// made (the setters chain); the reference stays valid only until the tween completes or is killed.
// Semantics:
// - the start value is read when the delay has elapsed, unless From() gave one;
// - OnStart runs once, when the tween first plays; OnComplete once, after the last loop;
//   a killed tween runs neither;
// - loops: count (-1 forever), Restart jumps back to the start value, Yoyo plays back; the
//   delay applies once, before the first loop;
// - a duration of 0 completes on its first update after the delay;
// - time is scaled time, so tweens freeze while the time scale is 0.
class Tween {
public:
    Tween& SetEase(Ease value);
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetId(std::string_view tag);
    Tween& From(float start);
    Tween& From(Vector3 start);
    Tween& From(Color start);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    [[nodiscard]] const std::string& Id() const { return tag; }
    [[nodiscard]] bool IsPlaying() const { return started && alive; }

private:
    friend class Tweens;

    enum class Target { Float, Position, LocalPosition, Scale, ScaleX, ScaleY, SpriteColor, SpriteAlpha };

    // Eased 0..1 for the elapsed time of the current loop; sets the value.
    void Apply(float progress);
    void CaptureStart();

    Target target = Target::Float;
    std::function<float()> getter;
    std::function<void(float)> setter;
    Transform* transform = nullptr;
    Sprite* sprite = nullptr;
    Color startColor;
    Color endColor;
    Vector3 startVector;
    Vector3 endVector;
    float startFloat = 0.0f;
    float endFloat = 0.0f;
    bool hasExplicitStart = false;

    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    int loops = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    const Curve* easeCurve = nullptr;
    std::string tag;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    bool started = false;
    bool alive = false;
};

}  // namespace twintilt
