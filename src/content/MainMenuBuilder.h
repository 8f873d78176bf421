#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The main menu of layout.json: a world-space scene away from the arena, seen through the game
// camera once its pivot stands at the menu position. Three world buttons, a floating logo and
// spinning cans, and the drinking characters with their pool of crushed cans. Needs the cameras
// in `refs`; names its buttons "start", "daily", "options" and "scores" in `refs.buttons`.
void BuildMainMenu(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
