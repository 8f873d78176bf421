/*
 * Normalises 3D vectors and measures the angle between them.
 */
#include "core/Vector3.h"

#include "core/MathUtil.h"

namespace twintilt {

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    // The threshold keeps a near-zero length from being used as a divisor.
    return length > kNormalizeEpsilon ? *this / length : Vector3{};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return math::AngleFromDot(Dot(from, to), from.SqrMagnitude() * to.SqrMagnitude());
}

}  // namespace twintilt
