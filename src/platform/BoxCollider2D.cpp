/*
 * Derives the box's corner points by adding and subtracting its half edges around the centre, and
 * registers the box with its scene's physics on attach.
 */
#include "platform/BoxCollider2D.h"

#include "platform/Scene.h"

namespace twintilt {

void BoxCollider2D::WorldCorners(Vector2 (&corners)[4]) const {
    const Frame frame = WorldFrame();
    const Vector2 c = frame.center;
    const Vector2 x = frame.halfX;
    const Vector2 y = frame.halfY;
    corners[0] = c - x - y;
    corners[1] = c + x - y;
    corners[2] = c + x + y;
    corners[3] = c - x + y;
}

void BoxCollider2D::OnAttach() { gameObject().scene().physics().Register(*this); }

}  // namespace twintilt
