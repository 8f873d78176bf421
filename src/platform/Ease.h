#pragma once

namespace twintilt {

class Curve;

enum class Ease { Linear, InQuad, OutQuad, InCubic, OutCubic, InOutExpo, InBounce, OutBounce, Custom };

// Eased progress for t in [0, 1] (the standard formulas; Custom reads `curve` at t, and is linear
// without one).
[[nodiscard]] float Evaluate(Ease ease, float t, const Curve* curve = nullptr);

}  // namespace twintilt
