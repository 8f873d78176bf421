/*
 * Emits particles as a burst followed by a steady stream, moves them, and removes each one when
 * its lifetime runs out. Play sets the start time from which both the stream and its end are
 * worked out; Update then first ages and removes particles, and after that emits what the stream
 * owes by now. A particle's position comes from its origin and age, so rounding does not build up
 * from frame to frame.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace twintilt {

namespace {

// Frame times are floats summed in double: a particle due to die this frame may fall short of
// its lifetime by a rounding error, which must not keep it for another frame.
constexpr double kLifeTolerance = 1e-5;

// Calls `visit` on every system of the objects below `object`, depth first; stops (and returns
// true) as soon as `visit` returns true.
template <typename Visit>
bool VisitDescendants(const GameObject& object, const Visit& visit) {
    for (const Transform* child : object.transform().Children()) {
        const GameObject& childObject = child->Owner();
        for (const auto& component : childObject.Components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get()); system && visit(*system))
                return true;
        }
        if (VisitDescendants(childObject, visit)) return true;
    }
    return false;
}

}  // namespace

double ParticleSystem::Now() const { return engine().time.time(); }

std::size_t ParticleSystem::Capacity() const { return static_cast<std::size_t>(std::max(maxParticles, 0)); }

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) {
        VisitDescendants(gameObject(), [](ParticleSystem& child) {
            child.PlaySelf();
            return false;
        });
    }
}

// Live particles from an earlier Play stay. The start time and the stream count must be reset
// together, because Update compares the count with the number due since playTime.
void ParticleSystem::PlaySelf() {
    const double now = Now();
    playTime = now;
    streamEmitted = 0;
    emitting = looping || (duration > 0.0f && emissionRate > 0.0f);
    Emit(burstCount, now);
}

void ParticleSystem::Stop(bool withChildren) {
    emitting = false;
    if (withChildren) {
        VisitDescendants(gameObject(), [](ParticleSystem& child) {
            child.emitting = false;
            return false;
        });
    }
}

// The clock is checked as well, because Update is what clears the flag when the duration ends and
// it may not have run since.
bool ParticleSystem::isEmitting() const { return emitting && (looping || Now() < playTime + duration); }

bool ParticleSystem::IsAliveSelf() const {
    if (isEmitting()) return true;
    const double now = Now();
    return std::any_of(particles.begin(), particles.end(), [&](const Particle& particle) {
        return now - particle.birthTime < lifetime - kLifeTolerance;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsAliveSelf()) return true;
    return withChildren &&
           VisitDescendants(gameObject(), [](const ParticleSystem& child) { return child.IsAliveSelf(); });
}

void ParticleSystem::Reserve() {
    long most = std::max(burstCount, 0);
    if (emissionRate > 0.0f) {
        // Example: a burst of 10, then 10 per second for 0.5 seconds with a lifetime of 2, gives
        // 10 + 5 + 1 = 16.
        const float streamSeconds = looping ? lifetime : std::min(lifetime, duration);
        most += static_cast<long>(std::ceil(emissionRate * streamSeconds)) + 1;
    }
    particles.reserve(std::min(static_cast<std::size_t>(most), Capacity()));
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::Emit(long count, double now) {
    const Vector3 origin = transform().position();
    Random& random = engine().random;
    // Each particle emitted draws from the engine's shared generator and one dropped at capacity
    // does not, so maxParticles also affects what later callers draw.
    for (long i = 0; i < count && particles.size() < Capacity(); ++i) {
        const float angle = random.Range(0.0f, 360.0f) * math::kDeg2Rad;
        const Vector3 velocity{detmath::Cos(angle) * startSpeed, detmath::Sin(angle) * startSpeed, 0.0f};
        particles.push_back({origin, velocity, 0.0f, startColor, origin, now});
    }
}

void ParticleSystem::Update() {
    const double now = Now();
    const auto dead = [&](const Particle& particle) {
        return now - particle.birthTime >= lifetime - kLifeTolerance;
    };
    // Every particle moves without a branch; the dead are dropped afterwards (their move is
    // lost with them), survivors keeping their order.
    bool anyDead = false;
    for (Particle& particle : particles) {
        anyDead |= dead(particle);
        particle.age = static_cast<float>(now - particle.birthTime);
        particle.position = particle.origin + particle.velocity * particle.age;
    }
    if (anyDead) std::erase_if(particles, dead);
    if (!emitting) return;
    // Capped so that a late frame emits only what fell within the duration: at 10 per second for
    // 0.5 seconds, a frame at 0.6 finds 5 due, not 6.
    const double elapsed = looping ? now - playTime : std::min(now - playTime, static_cast<double>(duration));
    const auto due = static_cast<long>(std::floor(elapsed * emissionRate));
    Emit(due - streamEmitted, now);
    // Counts particles dropped at capacity too, so they are not made up for later.
    streamEmitted = due;
    if (!looping && now >= playTime + duration) emitting = false;
}

}  // namespace twintilt
