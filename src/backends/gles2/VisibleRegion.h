#pragma once

#include <optional>
#include <vector>

#include "backends/procedural/Image.h"

namespace twintilt {

// A rectangle of a texture in texture coordinates, v = 0 along the image's first row.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The parts of an image worth drawing. Large art is mostly transparent (rings, splats, glows),
// and llvmpipe shades and blends every pixel a quad covers; drawing only these rectangles
// leaves the same picture, since together they hold, with a texel to spare for linear
// filtering, every texel that is not fully transparent. Where every texel filtering can read is
// fully opaque, an opaque colour needs no blending, which spares llvmpipe reading the target.
struct VisibleRegion {
    static constexpr int kMinCell = 16;         // texels
    static constexpr int kMaxCellsAcross = 32;  // along the longer side

    // Grid cells that can show something, merged into as few rectangles as rows allow; none for
    // an empty or fully transparent image.
    [[nodiscard]] static VisibleRegion Of(const Image& image);

    std::vector<UvRect> opaque;       // filtering reads only texels of alpha 255 here
    std::vector<UvRect> translucent;  // the rest; never overlaps the opaque rectangles
    // The one colour of an opaque image whose texels are all alike: llvmpipe fills a colour in
    // next to no time, where it spends 8 nanoseconds a pixel reading a texture.
    std::optional<Image::Pixel> uniform;
};

}  // namespace twintilt
