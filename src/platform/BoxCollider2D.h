#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"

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
    [[nodiscard]] Frame WorldFrame() const;
    // The four world-space corners, counter-clockwise from bottom left in the box's own frame.
    void WorldCorners(Vector2 (&corners)[4]) const;

protected:
    void OnAttach() override;
};

}  // namespace twintilt
