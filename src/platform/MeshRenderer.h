#pragma once

#include "platform/Renderer.h"

namespace twintilt {

// Draws a skeletal model; the SkeletonAnimation on the same object supplies the pose.
class MeshRenderer : public Renderer {};

}  // namespace twintilt
