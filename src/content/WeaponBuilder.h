#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The weapons of weapons.json, each with its own projectile pool in the play field (plain shots or
// rockets). Their icons must be frames of both shooters' weapon displays, so the rig comes first.
void BuildWeapons(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
