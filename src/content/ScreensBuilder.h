#pragma once

namespace twintilt {

class SceneMaker;
struct GameSceneRefs;

// The screens of layout.json in the interface world: splash, maker's logo and retry backdrop; the
// play screen's pause button and icon; the pause, options, game-over and tilt-warning screens, each
// created before its buttons (the screen hands them its camera when created); the digit timer and
// the frame-rate readout.
// Wires the controller's sprites and timer, and names every screen button in `refs.buttons`.
// Needs the controller, the cameras, the gyro and the game screen in `refs`.
void BuildScreens(SceneMaker& maker, GameSceneRefs& refs);

}  // namespace twintilt
