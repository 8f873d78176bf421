#pragma once

namespace twintilt::limits {

// The largest counts data may give. Everything counted is built or reserved at start-up, so a
// slip of the keyboard (a pool of 10^9) would exhaust memory, and a cast of thousands would slow
// every frame. data/README.md lists these beside the files.

// Objects of one pool: player and enemy projectiles, warning signals, blood splats, particle
// systems, crushed cans, pickups. Player pools of several hundred shots fit.
inline constexpr int kPoolSize = 1024;
// Enemies of one kind; the spawn cap keeps well under ten on the field at once.
inline constexpr int kEnemiesPerKind = 64;
// Tweens reserved up front (a busy session peaks near 70).
inline constexpr int kTweenSlots = 4096;
// Particles one burst emits.
inline constexpr int kParticlesPerBurst = 1024;
// Health and hit points, bonuses, kill counts, ranks, texture handles: any other count.
inline constexpr int kCount = 1000;
// Camera shake bounces of one shake.
inline constexpr int kShakeBounces = 100;
// Gibs thrown by one death, each a visible piece.
inline constexpr int kGibs = 32;

// The shortest animation clip, in seconds: shorter ones would loop many times a frame.
inline constexpr float kShortestClip = 0.01f;

}  // namespace twintilt::limits
