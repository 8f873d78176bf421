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

Vector3 Transform::position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

// Most objects neither turn nor scale: the steps below skip products with the identity, which
// would change nothing.

Quaternion Transform::rotation() const {
    if (!parent) return localRotation;
    const Quaternion above = parent->rotation();
    return above.IsIdentity() ? localRotation : above * localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Quaternion above = parent ? parent->rotation() : Quaternion::Identity();
    localRotation = above.IsIdentity() ? world : above.Inverse() * world;
}

Vector3 Transform::lossyScale() const {
    return parent ? Vector3::Scale(parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localScale == Vector3::One() ? local : Vector3::Scale(localScale, local);
    if (!localRotation.IsIdentity()) inParent = localRotation * inParent;
    inParent += localPosition;
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = inParent - localPosition;
    if (!localRotation.IsIdentity()) unrotated = localRotation.Inverse() * unrotated;
    if (localScale == Vector3::One()) return unrotated;
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale.x), divide(unrotated.y, localScale.y),
            divide(unrotated.z, localScale.z)};
}

}  // namespace twintilt
