/*
 * Keeps a scene object's effective active state and its components in step. SetActive changes the
 * object's own flag, then a walk down the tree recomputes the effective flag and copies it into
 * the components. Attach fills in a new component's links before the scene or the component's own
 * hook sees it.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

namespace twintilt {

GameObject::GameObject(Scene& scene, std::string objectName, int id)
    : name(std::move(objectName)), owningScene(&scene), instanceId(id), ownTransform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(std::string_view layerName) {
    const int index = owningScene->layers().Register(layerName);
    // A full layer table returns -1, which falls back to layer 0.
    layerIndex = index < 0 ? 0 : index;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = ownTransform.Parent();
    // The parent's stored flag is enough because the walk goes from parent to child. An inactive
    // parent keeps an active child inactive in the tree.
    const bool parentActive = parent == nullptr || parent->Owner().activeInTree;
    activeInTree = active && parentActive;
    for (const auto& component : components) component->objectActive = activeInTree;
    for (Transform* child : ownTransform.Children()) child->Owner().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, bool overridesUpdate) {
    Component& added = *component;
    added.owner = this;
    added.ownTransform = &ownTransform;
    added.ownEngine = &owningScene->engine();
    added.updates = overridesUpdate;
    added.objectActive = activeInTree;
    added.instanceId = owningScene->NextInstanceId();
    components.push_back(std::move(component));
    owningScene->Register(added);
    added.OnAttach();
}

}  // namespace twintilt
