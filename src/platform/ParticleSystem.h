#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Renderer.h"

namespace twintilt {

// A burst-and-stream particle emitter. Content sets the counts and lifetime; every particle lives
// exactly `lifetime` seconds of scaled time. Child systems (on child objects) follow Play and
// Stop when asked "with children". Advances itself in its per-frame call.
class ParticleSystem : public Renderer {
public:
    float lifetime = 1.0f;        // seconds each particle lives
    int burstCount = 10;          // particles emitted at Play
    float emissionRate = 0.0f;    // particles per second while emitting
    float duration = 0.0f;        // seconds of emission after Play; 0 = only the burst
    bool looping = false;         // emit until stopped
    float startSpeed = 3.0f;      // world units per second, in a random direction
    float startSize = 0.3f;
    Color startColor = Color::White();

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        Color color;
    };

    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    [[nodiscard]] bool IsAlive(bool withChildren = true) const;
    [[nodiscard]] bool isEmitting() const { return emitting; }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles; }
    // Reserves room for the most particles this system can hold, so playing never allocates.
    void Reserve();

    void Update() override;

private:
    void Emit(int count);
    void ForEachChild(void (ParticleSystem::*action)(bool));

    std::vector<Particle> particles;
    float emitTime = 0.0f;
    float emitCarry = 0.0f;
    bool emitting = false;
};

}  // namespace twintilt
