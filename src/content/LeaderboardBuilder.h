#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The leaderboard screen of layout.json's "leaderboard", over every other screen and hidden until
// a backend that leaves the board to the game opens it. Built last, so the rest of the scene is
// made in the same order whether or not a backend ever shows it.
void BuildLeaderboardScreen(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
