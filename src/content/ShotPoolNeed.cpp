#include "content/ShotPoolNeed.h"

#include <cmath>

#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/Projectile.h"
#include "content/DataLimits.h"
#include "content/DataNode.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

// Above any pool's maximum, and small enough that both shooters' needs add up without overflow.
constexpr double kMostShotsCounted = limits::kPoolSize + 1.0;

}  // namespace

Vector2 MuzzleInRig(const PlayerManager& manager, const PlayerActor& shooter) {
    const float side = shooter.projectileSpeed < 0.0f ? -1.0f : 1.0f;
    const Vector3 muzzle = shooter.projectileShootingPosition
                               ? shooter.projectileShootingPosition->localPosition
                               : Vector3::Zero();
    return {manager.distanceFromCenter * side + muzzle.x, manager.heightOffset + muzzle.y};
}

float LongestFlight(Vector2 muzzle, float side) {
    // Along the line of fire the muzzle stands `ahead` out from the foot of the perpendicular
    // through the origin, which lies `aside` off it; from that foot no point of the square is
    // farther than a corner's distance plus `aside`.
    const float ahead = muzzle.x * side;
    const float aside = std::fabs(muzzle.y);
    const float corner = Projectile::maxLimitUnit * std::sqrt(2.0f);
    return std::fmax(corner + aside - ahead, 0.0f);
}

int ShotsInFlight(float flight, float speed, float linger, float cooldown) {
    // In double and capped: a speed or cooldown of 1e-30 is allowed data, and its figure must
    // still compare as larger than any pool, not overflow.
    const double lifetime = flight / std::fabs(static_cast<double>(speed)) + linger;
    const double shots = std::floor(lifetime / cooldown) + 2.0;
    return static_cast<int>(std::fmin(shots, kMostShotsCounted));
}

void RequirePoolSize(const DataNode& count, const std::string& pool, int size, int needed) {
    if (size >= needed) return;
    count.Fail("the pool \"" + pool + "\" holds " + std::to_string(size) + " shots but needs at least " +
               std::to_string(needed) + " so that a tap after every cooldown finds a free shot");
}

}  // namespace twintilt
