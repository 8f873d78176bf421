#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The tutorial of tutorial.json: its object in the play field holding the title sprite, the seven
// animated signs (on the layer "UI") and the two enemies of its own, and the tutorial manager.
// Needs the rig and the enemy manager in `refs`.
void BuildTutorial(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
