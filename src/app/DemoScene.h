#pragma once

#include <deque>

#include "platform/Material.h"
#include "platform/SkeletonData.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

class Scene;

// A small scene that shows what the desktop renderer draws, for the window until the game's
// own scene is wired in: the arena, the two shooters and the target, one enemy of each kind,
// shots with sparks and shockwaves, a spiral transition at the start, the weapon gauge, the
// timer digits, buttons, switches and text. The roll (A/D, wheel, stick) turns the arena.
// This object owns the content the scene points into and must outlive the scene.
class DemoScene {
public:
    DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Fills `scene`, which must be empty.
    void Build(Scene& scene);

private:
    SpriteCollection ui;
    SpriteCollection fx;
    std::deque<SkeletonData> skeletons;
    Material wave{"wave"};
    Material transition{"pattern transition"};
    Material gauge{"gauge"};
    Material flash{"fill flash"};
};

}  // namespace twintilt
