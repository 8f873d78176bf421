#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The player rig of player.json: the player manager's object carrying the target
// in the centre and the two shooters (bodies on the layer "Player"), each shooter's own projectile
// pool beside the rig (so shots do not turn with it), weapon display and weapon sign, and the
// touch shooting manager. Needs the cameras, effects and particle pools in `refs` and the maker.
void BuildPlayerRig(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
