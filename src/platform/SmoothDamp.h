#pragma once

namespace twintilt {

// Critically damped approach of `current` towards `target` (the usual smooth-damp step with no
// speed limit). `velocity` carries between calls; smoothTime and deltaTime in seconds.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime);

}  // namespace twintilt
