#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The pickups of powerups.json in the play field: weapon pickups (so many per weapon, each
// granting its weapon), health pickups, a warning-signal pool for each, and the powerup manager
// that schedules them. Needs the rig, weapons, enemy manager and particle pools in `refs`.
void BuildPowerups(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
