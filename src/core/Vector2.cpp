#include "core/Vector2.h"

#include "core/MathUtil.h"

namespace twintilt {

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > kNormalizeEpsilon ? *this / length : Vector2{};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return math::AngleFromDot(Dot(from, to), from.SqrMagnitude() * to.SqrMagnitude());
}

}  // namespace twintilt
