#pragma once

#include <cstdint>
#include <type_traits>

#include "core/Object.h"

namespace twintilt {

class GameObject;
class Transform;
class Engine;
class Camera;
class BoxCollider2D;

// Base of every behaviour placed on a GameObject. The Scene calls the virtual hooks in the frame
// order documented in Scene.h; a component never outlives its GameObject.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const { return *owner; }
    // Inline from pointers taken at attach time: game code asks these in every Update.
    [[nodiscard]] Transform& transform() const { return *ownTransform; }
    [[nodiscard]] Engine& engine() const { return *ownEngine; }
    [[nodiscard]] int GetInstanceID() const { return instanceId; }

    // Disabled components get no Start or Update calls (they still get Awake).
    bool enabled = true;
    // Enabled, on an object active in the hierarchy: the components the frame's passes call.
    [[nodiscard]] bool EnabledAndActive() const { return enabled && objectActive; }

    // Called once, in creation order, in the first frame after the component was added.
    virtual void Awake() {}
    // Called once, before the first Update, on the first frame its object is active in the hierarchy.
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // A 2D trigger box of another object began to overlap a box of this object.
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    // After `camera` has rendered the frame.
    virtual void OnPostRender(Camera& /*camera*/) {}

    // Its first-frame call (Start) has run.
    [[nodiscard]] bool HasStarted() const { return started; }

protected:
    // Engine hook: the component has just been attached to its object (owner and engine are
    // reachable); engine components register with their scene system here.
    virtual void OnAttach() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner = nullptr;
    int instanceId = 0;
    bool awoken = false;
    bool started = false;
    bool updates = true;  // kOverridesUpdate of its class (set by GameObject::AddComponent)
    // The owner's activeInHierarchy(), kept up to date by the owner, so that the passes can test a
    // component without a visit to its object.
    bool objectActive = true;
    // After the flags, which the update pass reads, to keep those near the front.
    Transform* ownTransform = nullptr;  // owner's, which lives as long as it
    Engine* ownEngine = nullptr;        // of the owner's scene
};

// False only when T certainly keeps Component's empty Update: no class between Component and T
// declares one. The scene leaves such components out of its update pass, which changes nothing.
// An Update that cannot be named from here (private) counts as an override.
template <typename T>
inline constexpr bool kOverridesUpdate = !requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};

}  // namespace twintilt
