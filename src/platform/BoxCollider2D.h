#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

// A 2D trigger box on its object's layer: `size` and `offset` are in the object's local units and
// follow its world position, roll and scale. Only enabled boxes on active objects take part.
class BoxCollider2D : public Component {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset;
    bool isTrigger = true;

    // The four world-space corners, counter-clockwise from bottom left.
    void WorldCorners(Vector2 (&corners)[4]) const;

protected:
    void OnAttach() override;
};

}  // namespace twintilt
