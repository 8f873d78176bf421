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
// made (the setters chain); the reference stays valid only until the tween completes or is killed,
// after which its slot serves another tween.
// Semantics:
// - the target is untouched during the delay; when the delay has elapsed OnStart runs (once), then
//   the start value is read, unless From() gave one;
// - OnComplete runs once, after the last loop; a killed tween runs neither;
// - loops: count (-1 forever), Restart jumps back to the start value, Yoyo plays back; the
//   delay applies once, before the first loop; time left over at the end of a loop carries into
//   the next one;
// - on completion the value is exactly where the last loop ends: the end value, or the start
//   value after an even number of yoyo loops;
// - a duration of 0 completes on its first update after the delay;
// - time is scaled time, so tweens freeze while the time scale is 0.
class Tween {
public:
    Tween& SetEase(Ease value);
    // The curve is read at t in [0, 1] and must outlive the tween.
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    // A count below 0 loops forever; 0 plays once like 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // An empty tag means untagged: Kill("") and IsTweening("") never match it.
    Tween& SetId(std::string_view newTag);
    // The start value, in the kind of the target (float for floats, a single scale axis, opacity
    // and timers; Vector3 for positions and scales; Color for colours).
    Tween& From(float start);
    Tween& From(Vector3 start);
    Tween& From(Color start);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    [[nodiscard]] const std::string& Id() const { return tag; }
    [[nodiscard]] bool IsPlaying() const { return started && alive; }

private:
    friend class Tweens;

    enum class Target {
        Timer,
        Float,
        Position,
        LocalPosition,
        Scale,
        ScaleX,
        ScaleY,
        SpriteColor,
        SpriteAlpha
    };

    // Moves the tween on by scaled seconds; runs its callbacks.
    void Advance(float deltaTime);
    void Complete();
    // Sets the target to the start (0) .. end (1) blend; exact at both ends.
    void Apply(float blend);
    void CaptureStart();
    // Back to a blank slot; the tag keeps its capacity.
    void Reset();

    Target target = Target::Timer;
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

    float duration = 0.0f;  // seconds per loop
    float delay = 0.0f;     // seconds
    // Seconds waited so far and seconds into the current loop; double so that frame times sum
    // without rounding and loops do not drift.
    double waited = 0.0;
    double elapsed = 0.0;
    int loops = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    const Curve* easeCurve = nullptr;
    std::string tag;
    std::size_t tagHash = 0;  // lets Kill and IsTweening skip most text comparisons
    std::function<void()> onStart;
    std::function<void()> onComplete;
    bool started = false;
    bool alive = false;
};

}  // namespace twintilt
