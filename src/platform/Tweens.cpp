/*
 * Makes tweens from a pool of reusable slots and drives them. A factory method takes a slot
 * through Make, fills in its target and end value, and returns it for the caller to configure.
 * Advance moves the running tweens on, and Collect then returns the dead ones to the free list.
 * While Advance runs, new tweens wait in a second list and killed ones are only marked, so
 * callbacks can start and kill tweens without disturbing the loop.
 */
#include "platform/Tweens.h"

#include <algorithm>
#include <cassert>

#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

// Room for the longest tags the game builds (stem, separator, instance number), so reused slots
// never grow their tag.
constexpr std::size_t kTagCapacity = 48;

}  // namespace

// The hash rules out most tweens cheaply, and the text comparison settles collisions. A finished
// tween keeps its tag until Collect, hence the test of `alive`.
bool Tweens::Matches(const Tween* tween, std::string_view tag, std::size_t hash) {
    return tween->alive && tween->tagHash == hash && tween->tag == tag;
}

Tweens::Tweens() = default;

Tweens::~Tweens() = default;

// The getter is called once, when the delay is over, and not at all if From() gave a start. The
// setter is called on each update after that.
Tween& Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration) {
    Tween& tween = Make(Tween::Target::Float, duration);
    tween.getter = std::move(getter);
    tween.setter = std::move(setter);
    tween.endFloat = endValue;
    return tween;
}

// Nothing is written to a target; the tween serves for its delay, duration and callbacks.
Tween& Tweens::Timer(float duration) {
    Tween& tween = Make(Tween::Target::Timer, duration);
    tween.endFloat = 1.0f;
    return tween;
}

Tween& Tweens::Move(Transform& transform, Vector3 endWorldPosition, float duration) {
    Tween& tween = Make(Tween::Target::Position, duration);
    tween.transform = &transform;
    tween.endVector = endWorldPosition;
    return tween;
}

Tween& Tweens::MoveLocal(Transform& transform, Vector3 endLocalPosition, float duration) {
    Tween& tween = Make(Tween::Target::LocalPosition, duration);
    tween.transform = &transform;
    tween.endVector = endLocalPosition;
    return tween;
}

Tween& Tweens::Scale(Transform& transform, Vector3 endScale, float duration) {
    Tween& tween = Make(Tween::Target::Scale, duration);
    tween.transform = &transform;
    tween.endVector = endScale;
    return tween;
}

Tween& Tweens::ScaleX(Transform& transform, float endX, float duration) {
    Tween& tween = Make(Tween::Target::ScaleX, duration);
    tween.transform = &transform;
    tween.endFloat = endX;
    return tween;
}

Tween& Tweens::ScaleY(Transform& transform, float endY, float duration) {
    Tween& tween = Make(Tween::Target::ScaleY, duration);
    tween.transform = &transform;
    tween.endFloat = endY;
    return tween;
}

Tween& Tweens::Color(Sprite& sprite, twintilt::Color endColor, float duration) {
    Tween& tween = Make(Tween::Target::SpriteColor, duration);
    tween.sprite = &sprite;
    tween.endColor = endColor;
    return tween;
}

Tween& Tweens::Fade(Sprite& sprite, float endAlpha, float duration) {
    Tween& tween = Make(Tween::Target::SpriteAlpha, duration);
    tween.sprite = &sprite;
    tween.endFloat = endAlpha;
    return tween;
}

void Tweens::Kill(std::string_view tag) {
    if (tag.empty()) return;
    const std::size_t hash = std::hash<std::string_view>{}(tag);
    bool any = false;
    for (Tween* tween : running) {
        if (Matches(tween, tag, hash)) {
            tween->alive = false;
            any = true;
        }
    }
    // No need to set `any` here: this list holds tweens only during Advance, which collects at its
    // end anyway.
    for (Tween* tween : addedDuringAdvance) {
        if (Matches(tween, tag, hash)) tween->alive = false;
    }
    // During Advance() a callback of the killed tween may be running: release it afterwards.
    if (any && !advancing) Collect();
}

// A tween still waiting out its delay counts as well, as it is alive from the moment it is made.
bool Tweens::IsTweening(std::string_view tag) const {
    if (tag.empty()) return false;
    const std::size_t hash = std::hash<std::string_view>{}(tag);
    const auto matches = [tag, hash](const Tween* tween) { return Matches(tween, tag, hash); };
    return std::any_of(running.begin(), running.end(), matches) ||
           std::any_of(addedDuringAdvance.begin(), addedDuringAdvance.end(), matches);
}

int Tweens::ActiveCount() const {
    const auto alive = [](const Tween* tween) { return tween->alive; };
    return static_cast<int>(std::count_if(running.begin(), running.end(), alive) +
                            std::count_if(addedDuringAdvance.begin(), addedDuringAdvance.end(), alive));
}

void Tweens::Advance(float deltaTime) {
    assert(!advancing && "Tweens::Advance called from a tween callback");
    // With no time passing, no callback runs and no delay shrinks, but dead slots are still
    // collected.
    if (deltaTime > 0.0f) {
        advancing = true;
        // Tweens made by callbacks wait in addedDuringAdvance, so this list stays put.
        const std::size_t count = running.size();
        // Goes by index because a callback that makes a tween may reach NewSlot, whose reserve can
        // move the storage of `running` and would invalidate iterators.
        for (std::size_t i = 0; i < count; ++i) {
            Tween* tween = running[i];
            // Skips tweens killed by a callback earlier in this same pass.
            if (tween->alive) tween->Advance(deltaTime);
        }
        advancing = false;
    }
    Collect();
}

void Tweens::Reserve(int slotCount) {
    // A negative count becomes 0, as the cast would turn it into an enormous size. Slots in use
    // count too: with 10 slots made, asking for 64 adds 54.
    slots.reserve(static_cast<std::size_t>(std::max(slotCount, 0)));
    while (static_cast<int>(slots.size()) < slotCount) freeSlots.push_back(NewSlot());
}

Tween& Tweens::Make(Tween::Target target, float duration) {
    Tween* tween = nullptr;
    if (freeSlots.empty()) {
        tween = NewSlot();
    } else {
        tween = freeSlots.back();
        freeSlots.pop_back();
    }
    // The other fields already hold their defaults, from construction or from Reset in Collect.
    tween->target = target;
    tween->duration = std::max(duration, 0.0f);
    tween->alive = true;
    (advancing ? addedDuringAdvance : running).push_back(tween);
    return *tween;
}

Tween* Tweens::NewSlot() {
    // Each tween is allocated on its own, so its address holds when `slots` grows; the lists and
    // callers keep pointers and references to it.
    slots.push_back(std::make_unique<Tween>());
    Tween* tween = slots.back().get();
    tween->tag.reserve(kTagCapacity);
    // Grow the lists with the slots, so that no later frame has to.
    running.reserve(slots.capacity());
    // A list never holds more tweens than there are slots, so this capacity is enough for each of
    // them.
    addedDuringAdvance.reserve(slots.capacity());
    freeSlots.reserve(slots.capacity());
    return tween;
}

// Must not run while Advance is looping, since it shortens `running` and wipes slots whose
// callbacks may still be executing.
void Tweens::Collect() {
    std::size_t kept = 0;
    for (Tween* tween : running) {
        if (tween->alive) {
            // Closes gaps in place and keeps the order: dead, B, C becomes B, C with `kept` at 2.
            // The write position never overtakes the read position.
            running[kept++] = tween;
        } else {
            // Wiped before it joins the free list, as Make hands slots out without clearing them.
            tween->Reset();
            freeSlots.push_back(tween);
        }
    }
    running.resize(kept);
    // Newcomers join behind the older tweens and get their first step in the next Advance. One
    // made and killed within the same pass goes straight back to the free list.
    for (Tween* tween : addedDuringAdvance) {
        if (tween->alive) {
            running.push_back(tween);
        } else {
            tween->Reset();
            freeSlots.push_back(tween);
        }
    }
    addedDuringAdvance.clear();
}

}  // namespace twintilt
