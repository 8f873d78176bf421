#pragma once

#include <string>

#include "core/Enums.h"

namespace twintilt {

class DataNode;
class GameObject;
class PoolOfSprites;
class SceneMaker;

enum class ProjectileKind { Plain, Rocket };

// A pool of `count` projectiles of `type` under `parent`, each created hidden: its sprite
// {"sprite"}, its box {"boxSize"} (a rocket adds its damage box {"damageBoxSize"}), a glow child
// {"glow"}, {"hitPoints"} and {"canBeDestroyedByOtherProjectiles"}. With {"hurtboxSize"} each also
// gets the hurtbox child, hurt by player shots, that lets player shots and shooters' bodies find it.
PoolOfSprites& MakeProjectilePool(SceneMaker& maker, const std::string& name, GameObject* parent,
                                  const DataNode& node, int count, ProjectileType_t type,
                                  ProjectileKind kind);

// A pool of {"count"} warning signals under `parent`, each created hidden: the pulsing front
// sprite {"front"} and the turning back plate {"back"} as its child.
PoolOfSprites& MakeSignalPool(SceneMaker& maker, const std::string& name, GameObject* parent,
                              const DataNode& node);

}  // namespace twintilt
