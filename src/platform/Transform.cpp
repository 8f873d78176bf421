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

// Most objects neither move, turn nor scale relative to their parent (pools and groups): the
// steps below skip sums and products with the identity, which could change no more than the sign
// of a zero.

const Transform* Transform::MovingParent() const {
    const Transform* above = parent;
    while (above && above->IsIdentity()) above = above->parent;
    return above;
}

const Transform* Transform::TurningParent() const {
    const Transform* above = parent;
    while (above) {
        const Quaternion& q = above->localRotation;
        // On the bits, in one branch (see ExactFloat.h).
        if ((UnlessZero(q.x) | UnlessZero(q.y) | UnlessZero(q.z) | UnlessOne(q.w)) != 0) break;
        above = above->parent;
    }
    return above;
}

Vector3 Transform::ToParent(Vector3 local) const {
    Vector3 inParent = localScale == Vector3::One() ? local : Vector3::Scale(localScale, local);
    if (!localRotation.IsIdentity()) inParent = localRotation * inParent;
    if (localPosition != Vector3::Zero()) inParent += localPosition;
    return inParent;
}

Vector3 Transform::FromParent(Vector3 inParent) const {
    Vector3 unrotated = localPosition == Vector3::Zero() ? inParent : inParent - localPosition;
    if (!localRotation.IsIdentity()) unrotated = localRotation.Inverse() * unrotated;
    if (localScale == Vector3::One()) return unrotated;
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale.x), divide(unrotated.y, localScale.y),
            divide(unrotated.z, localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* above = MovingParent();
    return above ? above->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* above = MovingParent();
    localPosition = above ? above->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    // Without a turned ancestor the parent's rotation is the identity: no product to take.
    if (!TurningParent()) return localRotation;
    const Quaternion above = parent->rotation();
    return above.IsIdentity() ? localRotation : above * localRotation;
}

void Transform::SetRotation(Quaternion world) {
    if (!TurningParent()) {
        localRotation = world;
        return;
    }
    const Quaternion above = parent->rotation();
    localRotation = above.IsIdentity() ? world : above.Inverse() * world;
}

Vector3 Transform::lossyScale() const {
    return parent ? Vector3::Scale(parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 point = local;
    for (const Transform* level = this; level; level = level->parent) point = level->ToParent(point);
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // From the root down; levels without a transform of their own pass the point through.
    const Transform* above = MovingParent();
    return FromParent(above ? above->InverseTransformPoint(world) : world);
}

}  // namespace twintilt
