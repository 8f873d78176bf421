#pragma once

namespace twintilt {

class GameManager;
class SceneMaker;
struct GameSceneOptions;
struct GameSceneRefs;

// The game flow controller, created before anything else so that its creation fixes the safe UI
// viewport before any button or display reads it.
GameManager& CreateGameManager(SceneMaker& maker, GameSceneRefs& refs);

// The music player with its two audio sources.
void BuildMusic(SceneMaker& maker, GameSceneRefs& refs);

// Hands the controller every manager of `refs`, the music clips of sounds.json and `doTutorial`
// (scene.json's, unless the options override it).
void WireGameManager(SceneMaker& maker, GameSceneRefs& refs, const GameSceneOptions& options);

}  // namespace twintilt
