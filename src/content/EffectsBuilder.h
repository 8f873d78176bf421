#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The shared effects: the gibs root tagged "Gibs" and the named particle pools in the play field,
// the blood splatter with its splats in the interface world, and the two screen transitions with
// their manager. Needs the cameras and the game screen in `refs`.
void BuildEffects(SceneMaker& maker, GameSceneRefs& refs);
// The red flash around the screen's edge on every hit of the target. Needs the target, the
// interface camera and the ratio blocks in `refs`.
void BuildHitVignette(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
