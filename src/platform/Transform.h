#pragma once

#include <cstdint>
#include <vector>

#include "core/ExactFloat.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace twintilt {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World values are computed
// on demand from the parent chain (the scene is shallow, so no caching is needed).
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& Owner() const { return *gameObject; }
    [[nodiscard]] Transform* Parent() const { return parent; }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const { return children[static_cast<std::size_t>(index)]; }
    // Re-parents keeping the local values (as a scene editor would).
    void SetParent(Transform* newParent);

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }
    // Product of the scales up the chain (exact while rotations are rolls about z).
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }

private:
    // No offset, turn or scale of its own relative to the parent. In one branch: parents are
    // asked this all the way up, many times a frame.
    [[nodiscard]] bool IsIdentity() const {
        const std::uint32_t offset =
            UnlessZero(localPosition.x) | UnlessZero(localPosition.y) | UnlessZero(localPosition.z);
        const std::uint32_t turn = UnlessZero(localRotation.x) | UnlessZero(localRotation.y) |
                                   UnlessZero(localRotation.z) | UnlessOne(localRotation.w);
        const std::uint32_t scale = UnlessOne(localScale.x) | UnlessOne(localScale.y) | UnlessOne(localScale.z);
        return (offset | turn | scale) == 0;
    }
    // The nearest ancestor that is not an identity, or null.
    [[nodiscard]] const Transform* MovingParent() const;
    // The nearest ancestor turned relative to its parent, or null (then every ancestor's world
    // rotation is exactly the identity).
    [[nodiscard]] const Transform* TurningParent() const;
    // A point from this level's local space to its parent's, and back.
    [[nodiscard]] Vector3 ToParent(Vector3 local) const;
    [[nodiscard]] Vector3 FromParent(Vector3 inParent) const;

    GameObject* gameObject;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace twintilt
