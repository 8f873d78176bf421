#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The cameras and what rides on them: the pivot at (0, 0, -10) with the game camera (wave effect,
// fixed width), the camera shake, the gyro that rolls the pivot, the interface camera for the
// layer "UI", and the screen-ratio adjustment with its two covering blocks.
void BuildCameras(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
