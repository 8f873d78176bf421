/*
 * Moves one value from a start to an end over scaled time and runs the callbacks around it. Each
 * Advance first uses up the delay, then fixes the start value, counts finished loops, and passes
 * the eased progress to Apply, which writes to the target. Complete writes the exact resting value
 * and ends the tween by clearing `alive`; the slot is wiped later, by Reset. Callbacks and setters
 * may kill the tween they belong to, so `alive` is read again after those calls.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

// a*(1-t) + b*t lands exactly on a at 0 and on b at 1, unlike a + (b-a)*t.
float Blend(float a, float b, float t) { return a * (1.0f - t) + b * t; }

Vector3 Blend(Vector3 a, Vector3 b, float t) {
    return {Blend(a.x, b.x, t), Blend(a.y, b.y, t), Blend(a.z, b.z, t)};
}

Color Blend(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

}  // namespace

// Drops a curve set earlier, as Advance passes `easeCurve` to Evaluate whatever the ease is.
Tween& Tween::SetEase(Ease value) {
    ease = value;
    easeCurve = nullptr;
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    ease = Ease::Custom;
    easeCurve = &curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay = std::max(seconds, 0.0f);
    return *this;
}

// Stores -1 or a count of at least 1 (-5 becomes -1, 0 becomes 1), so Advance can tell endless
// tweens apart by `loops > 0` alone.
Tween& Tween::SetLoops(int count, LoopType type) {
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
    return *this;
}

Tween& Tween::SetId(std::string_view newTag) {
    tag.assign(newTag);
    // Must be the same hash that Tweens::Kill and IsTweening compute, or the tag would never
    // match.
    tagHash = std::hash<std::string_view>{}(newTag);
    return *this;
}

Tween& Tween::From(float start) {
    // A start of the wrong kind would land in a field that Apply does not read for this target,
    // and would still stop CaptureStart from reading the real one.
    assert(target == Target::Timer || target == Target::Float || target == Target::ScaleX ||
           target == Target::ScaleY || target == Target::SpriteAlpha);
    startFloat = start;
    hasExplicitStart = true;
    return *this;
}

Tween& Tween::From(Vector3 start) {
    assert(target == Target::Position || target == Target::LocalPosition || target == Target::Scale);
    startVector = start;
    hasExplicitStart = true;
    return *this;
}

Tween& Tween::From(Color start) {
    assert(target == Target::SpriteColor);
    startColor = start;
    hasExplicitStart = true;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}

void Tween::Advance(float deltaTime) {
    double time = deltaTime;
    if (!started) {
        waited += time;
        if (waited < delay) return;
        // Time beyond the delay counts towards the first loop: with a delay of 0.5 and 0.75
        // waited, 0.25 goes on.
        time = waited - delay;
        started = true;
        // Runs before CaptureStart, so a change the callback makes to the target becomes the start
        // value. If the callback kills the tween, the target stays untouched.
        if (onStart) onStart();
        if (!alive) return;
        if (!hasExplicitStart) CaptureStart();
    }
    elapsed += time;
    // Also keeps the divisions below from dividing by zero. A finite tween completes at once,
    // whatever its loop count.
    if (duration <= 0.0f) {
        if (loops > 0) {
            Complete();
        } else {
            Apply(1.0f);  // forever in no time: rest at the end
        }
        return;
    }
    if (elapsed >= duration) {
        // One long step may finish several loops. With a duration of 1 and 2.25 elapsed, 2 loops
        // are finished and 0.25 stays; if one loop was done before, the count becomes 3.
        const double finished = std::floor(elapsed / duration);
        // Compared as doubles, before the cast to int, so a huge number of finished loops cannot
        // overflow here.
        if (loops > 0 && completedLoops + finished >= loops) {
            Complete();
            return;
        }
        // Forever: only the parity matters (the yoyo direction), and it must not overflow.
        completedLoops = loops > 0 ? completedLoops + static_cast<int>(finished)
                                   : (completedLoops + static_cast<int>(std::fmod(finished, 2.0))) % 2;
        elapsed -= finished * duration;
    }
    // The clamp absorbs rounding at the edges of a loop.
    const float progress = std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
    // Odd loops of a yoyo run back. Progress is mirrored before easing, so the way back retraces
    // the same eased path: 0.25 into such a loop is evaluated at 0.75.
    const bool backwards = loopType == LoopType::Yoyo && completedLoops % 2 == 1;
    Apply(Evaluate(ease, backwards ? 1.0f - progress : progress, easeCurve));
}

void Tween::Complete() {
    const bool endsAtStart = loopType == LoopType::Yoyo && loops % 2 == 0;
    // Bypasses the ease, so the tween rests exactly on an end value even if a custom curve does
    // not finish at 0 or 1.
    Apply(endsAtStart ? 0.0f : 1.0f);
    if (!alive) return;  // the setter killed it
    // Cleared before the callback, so that inside it the tween no longer counts as active or
    // matches its tag.
    alive = false;
    if (onComplete) onComplete();
}

// Transform and sprite are plain pointers, so those objects must outlive the running tween. The
// blend is not clamped: an ease that leaves 0 to 1 carries the value past its ends.
void Tween::Apply(float blend) {
    switch (target) {
        case Target::Timer:
            break;
        case Target::Float:
            setter(Blend(startFloat, endFloat, blend));
            break;
        case Target::Position:
            // Converted from world space on each update, so the path holds in the world even while
            // a parent moves.
            transform->SetPosition(Blend(startVector, endVector, blend));
            break;
        case Target::LocalPosition:
            transform->localPosition = Blend(startVector, endVector, blend);
            break;
        case Target::Scale:
            transform->localScale = Blend(startVector, endVector, blend);
            break;
        case Target::ScaleX:
            // Writes one axis only, so tweens of x and y can run together on one transform.
            transform->localScale.x = Blend(startFloat, endFloat, blend);
            break;
        case Target::ScaleY:
            transform->localScale.y = Blend(startFloat, endFloat, blend);
            break;
        case Target::SpriteColor:
            sprite->color = Blend(startColor, endColor, blend);
            break;
        case Target::SpriteAlpha:
            sprite->color.a = Blend(startFloat, endFloat, blend);
            break;
    }
}

// Reads the same property that Apply writes. It runs at most once per tween, so later loops start
// from this value and not from wherever the target is by then.
void Tween::CaptureStart() {
    switch (target) {
        case Target::Timer:
            break;
        case Target::Float:
            startFloat = getter();
            break;
        case Target::Position:
            startVector = transform->position();
            break;
        case Target::LocalPosition:
            startVector = transform->localPosition;
            break;
        case Target::Scale:
            startVector = transform->localScale;
            break;
        case Target::ScaleX:
            startFloat = transform->localScale.x;
            break;
        case Target::ScaleY:
            startFloat = transform->localScale.y;
            break;
        case Target::SpriteColor:
            startColor = sprite->color;
            break;
        case Target::SpriteAlpha:
            startFloat = sprite->color.a;
            break;
    }
}

// Slots are reused, so a field added to Tween must be reset here too, to the same value as its
// initialiser; otherwise the next tween inherits it. Clearing the functions also releases what
// they captured.
void Tween::Reset() {
    target = Target::Timer;
    getter = nullptr;
    setter = nullptr;
    transform = nullptr;
    sprite = nullptr;
    startColor = {};
    endColor = {};
    startVector = {};
    endVector = {};
    startFloat = 0.0f;
    endFloat = 0.0f;
    hasExplicitStart = false;
    duration = 0.0f;
    delay = 0.0f;
    waited = 0.0;
    elapsed = 0.0;
    loops = 1;
    completedLoops = 0;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    easeCurve = nullptr;
    tag.clear();
    tagHash = 0;
    onStart = nullptr;
    onComplete = nullptr;
    started = false;
    alive = false;
}

}  // namespace twintilt
