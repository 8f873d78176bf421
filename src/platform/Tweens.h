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
// tweens allocates nothing (callbacks should capture little: a pointer or two; tags up to 48
// characters fit a fresh slot). Targets (transforms, sprites, what getters and setters reach) must
// outlive their tweens or be killed with them.
// Advance() runs once a frame on scaled time, after the per-frame calls; tweens advance and
// complete in creation order. Callbacks may start and kill tweens, their own tag included: a tween
// killed by a callback does not run afterwards, and a tween started by one first advances on the
// next Advance().
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // A float through getter and setter.
    Tween& To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              float duration);
    // A throw-away value from 0 to 1: a timer whose completion does the work.
    Tween& Timer(float duration);
    Tween& Move(Transform& transform, Vector3 endWorldPosition, float duration);
    Tween& MoveLocal(Transform& transform, Vector3 endLocalPosition, float duration);
    // Local scale: all axes, or only x or y.
    Tween& Scale(Transform& transform, Vector3 endScale, float duration);
    Tween& ScaleX(Transform& transform, float endX, float duration);
    Tween& ScaleY(Transform& transform, float endY, float duration);
    Tween& Color(Sprite& sprite, twintilt::Color endColor, float duration);
    // The opacity (colour alpha) only.
    Tween& Fade(Sprite& sprite, float endAlpha, float duration);

    // Kills every tween with this tag: none of their callbacks run.
    void Kill(std::string_view tag);
    // True while a tween with this tag waits for its delay or plays.
    [[nodiscard]] bool IsTweening(std::string_view tag) const;
    [[nodiscard]] int ActiveCount() const;
    // Makes room for this many simultaneous tweens up front (the pool otherwise grows to the
    // highest count seen, allocating when it does).
    void Reserve(int slotCount);

    // Scaled seconds; nothing happens when it is 0 (paused) or less.
    void Advance(float deltaTime);

private:
    // Alive (waiting or playing) with this tag; `hash` is the tag's std::hash.
    [[nodiscard]] static bool Matches(const Tween* tween, std::string_view tag, std::size_t hash);
    Tween& Make(Tween::Target target, float duration);
    Tween* NewSlot();
    // Returns finished and killed tweens to the free slots, keeping creation order; then adds the
    // tweens made during the last Advance().
    void Collect();

    std::vector<std::unique_ptr<Tween>> slots;
    std::vector<Tween*> running;  // creation order
    std::vector<Tween*> addedDuringAdvance;
    std::vector<Tween*> freeSlots;
    bool advancing = false;
};

}  // namespace twintilt
