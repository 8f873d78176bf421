#pragma once

#include "core/ExactFloat.h"
#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/RotationMatrix.h"
#include "platform/Transform.h"

namespace twintilt {

// A 2D trigger box on its object's layer: `size` and `offset` are in the object's local units and
// follow its world position, roll and scale. Only enabled boxes on active objects take part, and a
// pair of boxes reports only when at least one of them is a trigger. Registers with its scene's
// Physics2D when attached.
class BoxCollider2D : public Component {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset;
    bool isTrigger = true;

    // World centre and the box's half edges (its own x and y halves) as world vectors.
    struct Frame {
        Vector2 center;
        Vector2 halfX;
        Vector2 halfY;
    };
    // Forced inline: the trigger step asks it of every box in every frame.
    [[nodiscard, gnu::always_inline]] Frame WorldFrame() const {
        // Centre and half edges carried up the parent chain in one walk.
        Vector3 center{offset.x, offset.y, 0.0f};
        Vector3 halfX{size.x * 0.5f, 0.0f, 0.0f};
        Vector3 halfY{0.0f, size.y * 0.5f, 0.0f};
        for (const Transform* level = &gameObject().transform(); level != nullptr; level = level->Parent()) {
            // A product with a unit scale would change no bit. The tests are on the bits, one
            // branch each (see ExactFloat.h).
            const Vector3& scale = level->localScale;
            if ((UnlessOne(scale.x) | UnlessOne(scale.y) | UnlessOne(scale.z)) != 0) {
                center = Vector3::Scale(scale, center);
                halfX = Vector3::Scale(scale, halfX);
                halfY = Vector3::Scale(scale, halfY);
            }
            const Quaternion& q = level->localRotation;
            if ((UnlessZero(q.x) | UnlessZero(q.y)) == 0) {
                if (UnlessZero(q.z) != 0) {
                    const RollMatrix roll(q);
                    center = roll * center;
                    halfX = roll * halfX;
                    halfY = roll * halfY;
                }
            } else {
                const RotationMatrix rotation(q);
                center = rotation * center;
                halfX = rotation * halfX;
                halfY = rotation * halfY;
            }
            center += level->localPosition;
        }
        return {center.XY(), halfX.XY(), halfY.XY()};
    }
    // The four world-space corners, counter-clockwise from bottom left in the box's own frame.
    void WorldCorners(Vector2 (&corners)[4]) const;

protected:
    void OnAttach() override;
};

}  // namespace twintilt
