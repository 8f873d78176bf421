/*
 * Builds pixel buffers of a size clamped to zero or more, and counts the pixels with some alpha.
 */
#include "backends/procedural/Image.h"

#include <algorithm>

namespace twintilt {

// The buffer size reads the clamped members, so `pixels` must stay declared after them.
Image::Image(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Image::Image(int w, int h, Pixel fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

int Image::CountVisible() const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](Pixel p) { return p.a != 0; }));
}

}  // namespace twintilt
