/*
 * Moves an offset along straight segments, one per bounce. DoShake picks a turning direction and
 * sets up the first segment; UpdateShake interpolates along it and, when its time is up, counts
 * the bounce and has DoNextBounce choose the next target or end the shake.
 */
#include "effects/CamShake.h"

#include <algorithm>

#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "platform/Random.h"

namespace twintilt {

namespace {

constexpr float kMinBounceTime = 0.001f;  // seconds

}  // namespace

float CamShake::BounceTimeInSeconds() const { return std::max(bounceTimeInSeconds, kMinBounceTime); }

void CamShake::DoShake(Random& random) {
    totalBouncesDone = 0;
    bounceFactor = random.Range(0, 2) != 0 ? -1 : 1;
    // Marked running before the first bounce so that a shake of no bounces ends at once.
    isBouncing = true;
    DoNextBounce(random);
}

void CamShake::DoNextBounce(Random& random) {
    currentBounceTime = 0.0f;
    currentBounceOrigin = currentBouncePosition;
    // With 3 bounces, the first two go to random points and the third to rest; with 1, the only
    // bounce goes straight to rest.
    if (totalBouncesDone >= bounces) {
        EndBouncing();
    } else if (totalBouncesDone == bounces - 1) {
        currentBounceDestination = Vector2{0.0f, 0.0f};
    } else {
        currentBounceDestination = GetBounceDestination(random);
    }
}

Vector2 CamShake::GetBounceDestination(Random& random) {
    int angle = 0;
    if (totalBouncesDone == 0) {
        angle = random.Range(0, 360);
    } else {
        // The + 1 lets maxAngleJump itself be drawn. Turning by +100 from 300 gives 400, wrapped
        // to 40; turning by -120 from 50 gives -70, wrapped to 290.
        angle = currentShakeAngle + bounceFactor * random.Range(minAngleJump, maxAngleJump + 1);
        if (bounceFactor > 0 && angle > 360) angle -= 360;
        if (bounceFactor < 0 && angle < 0) angle += 360;
    }
    currentShakeAngle = angle;
    const float distance = radius * random.Range(0.5f, 1.0f);
    const float radians = static_cast<float>(angle) * math::kDeg2Rad;
    return Vector2{detmath::Cos(radians), detmath::Sin(radians)} * distance;
}

void CamShake::EndBouncing() {
    isBouncing = false;
    priority = -1;
    currentBouncePosition = Vector2{0.0f, 0.0f};
}

void CamShake::UpdateShake(float deltaTime, Random& random) {
    currentBounceTime += deltaTime;
    const float bounceTime = BounceTimeInSeconds();
    if (currentBounceTime >= bounceTime) {
        // Snaps to the target, since a frame seldom ends exactly on the bounce time and the next
        // bounce starts from here.
        currentBouncePosition = currentBounceDestination;
        ++totalBouncesDone;
        DoNextBounce(random);
    } else {
        const float t = math::Clamp01(currentBounceTime / bounceTime);
        currentBouncePosition = currentBounceOrigin + (currentBounceDestination - currentBounceOrigin) * t;
    }
}

}  // namespace twintilt
