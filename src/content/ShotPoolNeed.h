#pragma once

#include <string>

#include "core/Vector2.h"

namespace twintilt {

class DataNode;
class PlayerManager;
class PlayerActor;

// How many shots a player projectile pool must hold so that a tap after every cooldown always
// finds a free shot: no hit is counted on, every shot flies its longest way out.

// The shooter's muzzle in the rig's frame (the rig rolls about the origin), with the shooter
// standing where the manager puts it: distanceFromCenter out on the side its shots fly to.
[[nodiscard]] Vector2 MuzzleInRig(const PlayerManager& manager, const PlayerActor& shooter);

// World units a shot from `muzzle` can fly along the rig's x axis (`side` +1 or -1) at any roll
// before it passes the square flight limits: at most to the far corner of the square.
[[nodiscard]] float LongestFlight(Vector2 muzzle, float side);

// Shots of one shooter in flight at once when it fires at every `cooldown` (seconds, above 0) and
// each lives `flight` / `speed` seconds plus `linger`. Counts one more than the continuous
// figure, because both the cooldown and the flight are rounded up to whole frames. A figure above
// any pool's maximum is given as that maximum plus one.
[[nodiscard]] int ShotsInFlight(float flight, float speed, float linger, float cooldown);

// Stops loading at `count` (the pool's size field) when the pool holds fewer than `needed`.
void RequirePoolSize(const DataNode& count, const std::string& pool, int size, int needed);

}  // namespace twintilt
