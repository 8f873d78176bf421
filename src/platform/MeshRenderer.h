#pragma once

#include "core/Vector2.h"
#include "platform/Renderer.h"

namespace twintilt {

// Draws a skeletal model; the SkeletonAnimation on the same object supplies the pose.
class MeshRenderer : public Renderer {
public:
    // World units the figure fills, set by content when the scene is built; zero for the
    // figure's own size.
    Vector2 figureSize;
};

}  // namespace twintilt
