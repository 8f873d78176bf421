#pragma once

#include <string>

namespace twintilt {

class DataNode;
class Enemy;
class GameObject;
class SceneMaker;
struct GameSceneRefs;

enum class EnemyClass { Enemy, Teleport, Camouflage, Spin };

// One enemy character of class `kind` described by `node` (its looks and combat values: skeleton,
// health, shots, sounds, hurtbox, muzzle, aggression marker, and the variant's own block).
Enemy& MakeEnemy(SceneMaker& maker, const std::string& name, GameObject* parent, const DataNode& node,
                 EnemyClass kind);

// The enemy side of enemies.json: the spawn angles, the spawn rate, the enemy projectile and
// warning-signal pools, the pool of every enemy (each kind at least as many as its cap) and the
// enemy manager. Needs the rig, effects and particle pools in `refs` and the maker.
void BuildEnemies(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
