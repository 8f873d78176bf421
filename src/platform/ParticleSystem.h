#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Renderer.h"

namespace twintilt {

// A burst-and-stream particle emitter. Content sets the counts and lifetime; every particle lives
// exactly `lifetime` seconds of scaled time from the frame it was emitted in, whichever point of
// the frame that was. Play and Stop "with children" also reach the systems on descendant objects
// (inactive ones included). Advances itself in its per-frame call; an inactive system freezes.
class ParticleSystem : public Renderer {
public:
    float lifetime = 1.0f;      // seconds each particle lives
    int burstCount = 10;        // particles emitted at Play
    float emissionRate = 0.0f;  // particles per second while emitting
    float duration = 0.0f;      // seconds of emission after Play; 0 = only the burst
    bool looping = false;       // emit until stopped
    float startSpeed = 3.0f;    // world units per second, in a random direction of the xy plane
    float startSize = 0.3f;     // world units
    Color startColor = Color::White();
    int maxParticles = 1000;  // emission beyond this many live particles is dropped

    struct Particle {
        Vector3 position;  // world units
        Vector3 velocity;  // world units per second
        float age = 0.0f;  // seconds
        Color color;
        Vector3 origin;          // world position at emission
        double birthTime = 0.0;  // scaled seconds since start-up at emission
    };

    // Restarts emission: the burst now, then the stream for `duration` (or until Stop if looping).
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Emitting, or any particle still alive.
    [[nodiscard]] bool IsAlive(bool withChildren = true) const;
    [[nodiscard]] bool isEmitting() const;
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles; }
    // Reserves room for the most particles one Play keeps alive at once, so playing never
    // allocates. Also done in Awake, after content has set the counts.
    void Reserve();

    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] double Now() const;
    [[nodiscard]] std::size_t Capacity() const;
    [[nodiscard]] bool IsAliveSelf() const;
    void PlaySelf();
    void Emit(long count, double now);

    std::vector<Particle> particles;
    double playTime = 0.0;   // scaled seconds since start-up at the last Play
    long streamEmitted = 0;  // particles emitted by the stream since the last Play
    bool emitting = false;
};

}  // namespace twintilt
