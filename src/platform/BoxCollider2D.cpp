#include "platform/BoxCollider2D.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace twintilt {

namespace {

// Rotation of a unit quaternion as a matrix, applied to the three vectors of a box at once.
struct Rotation {
    explicit Rotation(const Quaternion& q)
        : xx(1 - 2 * (q.y * q.y + q.z * q.z)),
          xy(2 * (q.x * q.y - q.w * q.z)),
          xz(2 * (q.x * q.z + q.w * q.y)),
          yx(2 * (q.x * q.y + q.w * q.z)),
          yy(1 - 2 * (q.x * q.x + q.z * q.z)),
          yz(2 * (q.y * q.z - q.w * q.x)),
          zx(2 * (q.x * q.z - q.w * q.y)),
          zy(2 * (q.y * q.z + q.w * q.x)),
          zz(1 - 2 * (q.x * q.x + q.y * q.y)) {}

    [[nodiscard]] Vector3 operator*(Vector3 v) const {
        return {xx * v.x + xy * v.y + xz * v.z, yx * v.x + yy * v.y + yz * v.z,
                zx * v.x + zy * v.y + zz * v.z};
    }

    float xx, xy, xz, yx, yy, yz, zx, zy, zz;
};

// The same matrix for a roll about z (x and y exactly 0), where the other entries are zeros and
// one, whose products change no more than the sign of a zero.
struct Roll {
    explicit Roll(const Quaternion& q) : cosine(1 - 2 * (q.z * q.z)), sine(2 * (q.w * q.z)) {}

    [[nodiscard]] Vector3 operator*(Vector3 v) const {
        return {cosine * v.x - sine * v.y, sine * v.x + cosine * v.y, v.z};
    }

    float cosine, sine;
};

}  // namespace

BoxCollider2D::Frame BoxCollider2D::WorldFrame() const {
    // Centre and half edges carried up the parent chain in one walk.
    Vector3 center{offset.x, offset.y, 0.0f};
    Vector3 halfX{size.x * 0.5f, 0.0f, 0.0f};
    Vector3 halfY{0.0f, size.y * 0.5f, 0.0f};
    for (const Transform* level = &transform(); level != nullptr; level = level->Parent()) {
        // A product with a unit scale would change no bit.
        const Vector3& scale = level->localScale;
        if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
            center = Vector3::Scale(scale, center);
            halfX = Vector3::Scale(scale, halfX);
            halfY = Vector3::Scale(scale, halfY);
        }
        const Quaternion& q = level->localRotation;
        if (q.x == 0.0f && q.y == 0.0f) {
            if (q.z != 0.0f) {
                const Roll roll(q);
                center = roll * center;
                halfX = roll * halfX;
                halfY = roll * halfY;
            }
        } else {
            const Rotation rotation(q);
            center = rotation * center;
            halfX = rotation * halfX;
            halfY = rotation * halfY;
        }
        center += level->localPosition;
    }
    return {center.XY(), halfX.XY(), halfY.XY()};
}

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
