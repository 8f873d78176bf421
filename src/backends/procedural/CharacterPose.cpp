/*
 * Turns clip time into a phase, held at the ends when the length is known.
 */
#include "backends/procedural/CharacterPose.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

float CharacterPose::Phase() const {
    if (duration > 0.0f) return std::clamp(time / duration, 0.0f, 1.0f);
    // Floor keeps negative times in range: -0.25 gives 0.75.
    return time - std::floor(time);
}

}  // namespace twintilt
