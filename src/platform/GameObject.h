#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "platform/Component.h"
#include "platform/Transform.h"

namespace twintilt {

class Scene;

// A node of the scene: name, tag, layer, own active flag, a Transform and the components it owns.
// Created only through Scene::CreateGameObject; lives as long as the scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name, int instanceId);
    ~GameObject() override;

    std::string name;
    std::string tag;

    [[nodiscard]] Scene& scene() const { return *owningScene; }
    [[nodiscard]] Transform& transform() { return ownTransform; }
    [[nodiscard]] const Transform& transform() const { return ownTransform; }
    [[nodiscard]] int GetInstanceID() const { return instanceId; }

    [[nodiscard]] int layer() const { return layerIndex; }
    // Moves the object to a named layer of the scene's layer table (the name is registered if new).
    void SetLayer(std::string_view layerName);

    [[nodiscard]] bool activeSelf() const { return active; }
    // Own flag and every ancestor's.
    [[nodiscard]] bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);

    // The component gets its Awake call in the next frame's creation step.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), kOverridesUpdate<T>);
        return ref;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    // This object first, then children depth-first; inactive objects only when asked.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : ownTransform.Children()) {
            if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInTree) return;
        for (const auto& component : components) {
            if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
        }
        for (Transform* child : ownTransform.Children())
            child->Owner().GetComponentsInChildren(out, includeInactive);
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Transform;

    void Attach(std::unique_ptr<Component> component, bool overridesUpdate);
    void RefreshActiveInHierarchy();

    Scene* owningScene;
    int instanceId;
    int layerIndex = 0;
    bool active = true;
    bool activeInTree = true;
    Transform ownTransform;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace twintilt
