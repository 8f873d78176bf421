#include "autopilot/HumanModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DetMath.h"

namespace twintilt {

namespace {
// Keeps the hand's draws apart from the game's, which start from the same seed.
constexpr std::uint64_t kOwnStream = 0x68756d616e68616eULL;
constexpr double kTwoToThe32 = 4294967296.0;
}  // namespace

HumanModel::HumanModel(const HumanLimits& humanLimits, std::uint64_t seed)
    : limits(humanLimits), random(seed ^ kOwnStream) {}

void HumanModel::Reseed(std::uint64_t seed) { random.Seed(seed ^ kOwnStream); }

float HumanModel::DrawAimError() {
    // Box-Muller; both uniforms lie strictly inside (0, 1), so the logarithm stays finite.
    const double u1 = (static_cast<double>(random.NextUInt()) + 0.5) / kTwoToThe32;
    const double u2 = (static_cast<double>(random.NextUInt()) + 0.5) / kTwoToThe32;
    const double normal = std::sqrt(-2.0 * detmath::Log(u1)) * detmath::Cos(2.0 * std::numbers::pi * u2);
    return static_cast<float>(normal) * limits.aimError;
}

float HumanModel::Turn(float roll, float target, float seconds) {
    if (seconds <= 0.0f) return roll;
    const float acceleration = limits.rollSpeed / kEaseTime;
    const float distance = target - roll;
    // Fast enough to arrive, slow enough to stop there at this acceleration.
    const float wanted = std::copysign(
        std::min(limits.rollSpeed, std::sqrt(2.0f * acceleration * std::fabs(distance))), distance);
    const float change = acceleration * seconds;
    rollVelocity = std::clamp(wanted, rollVelocity - change, rollVelocity + change);
    const float step = rollVelocity * seconds;
    // Arriving this step: stop on the target rather than swing past it.
    if ((step >= 0.0f) == (distance >= 0.0f) && std::fabs(step) >= std::fabs(distance)) {
        rollVelocity = 0.0f;
        return target;
    }
    return roll + step;
}

bool HumanModel::MayTap(Thumb thumb, double now) const {
    return now - lastTap[static_cast<int>(thumb)] >= 1.0 / static_cast<double>(limits.tapRate);
}

void HumanModel::Tapped(Thumb thumb, double now) { lastTap[static_cast<int>(thumb)] = now; }

}  // namespace twintilt
