/*
 * Measures angles by passing the dot product and squared lengths to AngleFromDot.
 */
#include "core/Vector2.h"

#include "core/MathUtil.h"

namespace twintilt {

float Vector2::Angle(Vector2 from, Vector2 to) {
    return math::AngleFromDot(Dot(from, to), from.SqrMagnitude() * to.SqrMagnitude());
}

}  // namespace twintilt
