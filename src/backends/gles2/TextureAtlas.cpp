#include "backends/gles2/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "backends/procedural/Image.h"

namespace twintilt {

namespace {

// The image with a border of one texel, each a copy of the nearest edge texel.
Image WithEdgeBorder(const Image& image) {
    const int width = image.Width(), height = image.Height();
    Image bordered(width + 2, height + 2);
    for (int y = 0; y < height + 2; ++y) {
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < width + 2; ++x) bordered.Set(x, y, image.At(std::clamp(x - 1, 0, width - 1), sy));
    }
    return bordered;
}

}  // namespace

std::optional<TextureAtlas::Place> TextureAtlas::Add(const Image& image) {
    if (image.Empty() || image.Width() > kMaxPictureSide || image.Height() > kMaxPictureSide) return std::nullopt;
    if (!packer) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        pageSide = std::min(kMaxPageSide, static_cast<int>(largest));
        packer = std::make_unique<ShelfPacker>(pageSide);
    }
    const Image bordered = WithEdgeBorder(image);
    const auto spot = packer->Place(bordered.Width(), bordered.Height());
    if (!spot) return std::nullopt;
    while (static_cast<int>(pages.size()) <= spot->page) {
        pages.emplace_back();
        pages.back().AllocateBlank(pageSide, pageSide);
    }
    GlTexture& page = pages[static_cast<std::size_t>(spot->page)];
    page.UploadPart(spot->x, spot->y, bordered);
    const auto side = static_cast<float>(pageSide);
    return Place{page.Id(),
                 {static_cast<float>(spot->x + 1) / side, static_cast<float>(spot->y + 1) / side,
                  static_cast<float>(spot->x + 1 + image.Width()) / side,
                  static_cast<float>(spot->y + 1 + image.Height()) / side}};
}

}  // namespace twintilt
