#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace twintilt {

void Transform::SetParent(Transform* newParent) {
    if (parent == newParent) return;
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    gameObject->RefreshActiveInHierarchy();
}

Vector3 Transform::position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = parent ? parent->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent ? Vector3::Scale(parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localRotation * Vector3::Scale(localScale, local) + localPosition;
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale.x), divide(unrotated.y, localScale.y), divide(unrotated.z, localScale.z)};
}

}  // namespace twintilt
