#pragma once

#include "backends/procedural/Image.h"
#include "core/Vector2.h"

namespace twintilt {

// A generated picture and the world-space size it covers, centred on the object that shows it.
// `size` is larger than the content's frame by the room left for glows.
struct Art {
    Image image;
    Vector2 size;
};

}  // namespace twintilt
