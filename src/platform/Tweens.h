#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Tween.h"

namespace twintilt {

class Transform;
class Sprite;

// The tween facility. Tweens are kept in reusable slots, so once warmed up, starting and ending
// tweens allocates nothing (callbacks should capture little: a pointer or two).
// Advance() runs once a frame on scaled time, after the per-frame calls; callbacks may start and
// kill tweens, their own tag included.
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // A float through getter and setter.
    Tween& To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    // A throw-away value from 0 to 1: a timer whose completion does the work.
    Tween& Timer(float duration);
    Tween& Move(Transform& transform, Vector3 endWorldPosition, float duration);
    Tween& MoveLocal(Transform& transform, Vector3 endLocalPosition, float duration);
    // Local scale: all axes, or only x or y.
    Tween& Scale(Transform& transform, Vector3 endScale, float duration);
    Tween& ScaleX(Transform& transform, float endX, float duration);
    Tween& ScaleY(Transform& transform, float endY, float duration);
    Tween& Color(Sprite& sprite, twintilt::Color endColor, float duration);
    Tween& Fade(Sprite& sprite, float endAlpha, float duration);

    // Kills every tween with this tag: none of their callbacks run.
    void Kill(std::string_view tag);
    // True while a tween with this tag waits for its delay or plays.
    [[nodiscard]] bool IsTweening(std::string_view tag) const;
    [[nodiscard]] int ActiveCount() const;

    void Advance(float deltaTime);

private:
    Tween& Make();

    std::vector<std::unique_ptr<Tween>> slots;
    std::vector<Tween*> running;
    std::vector<Tween*> addedDuringAdvance;
    std::vector<Tween*> freeSlots;
    bool advancing = false;
};

}  // namespace twintilt
