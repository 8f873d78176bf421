#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backends/gles2/GlTexture.h"
#include "backends/gles2/ShelfPacker.h"
#include "backends/gles2/VisibleRegion.h"

namespace twintilt {

class Image;

// Small pictures share large textures, so that sprites of different frames draw in one call
// (llvmpipe spends 15 microseconds of the calling thread on every draw). Each picture keeps a
// border of copies of its edge texels, so linear filtering at its edge reads what it would read
// from a texture of its own that clamps there.
class TextureAtlas {
public:
    static constexpr int kMaxPageSide = 2048;
    static constexpr int kMaxPictureSide = 512;  // larger pictures get textures of their own

    struct Place {
        unsigned texture = 0;
        UvRect area;             // the picture's texels, in the texture's coordinates
        ShelfPacker::Spot spot;  // where its border starts on its page
        int width = 0, height = 0;
    };

    // Where `image` was put; nothing for an empty or large image. Needs a current GL context.
    [[nodiscard]] std::optional<Place> Add(const Image& image);
    // Keeps room for a picture of this size, so that pictures drawn in any order lie where they
    // would if drawn in the order their room was kept (where a picture lies changes how the
    // driver rounds its filtering); nothing for an empty or large size.
    [[nodiscard]] std::optional<Place> Reserve(int width, int height);
    // Puts `image` in its room; false, leaving the room empty, when it is not of the size reserved.
    [[nodiscard]] bool Fill(const Place& place, const Image& image);

private:
    int pageSide = 0;
    std::unique_ptr<ShelfPacker> packer;
    std::vector<GlTexture> pages;
};

}  // namespace twintilt
