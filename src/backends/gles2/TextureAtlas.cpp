/*
 * Packs small images into shared square pages, with a one-texel border round each picture. Reserve
 * picks a spot and makes the pages it needs, Fill uploads the bordered pixels there, and Add does
 * both in turn. The page side is settled at the first accepted size, and the packer and pages
 * share it from then on.
 */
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
        // For a height of 3, y runs from 0 to 4 and sy is 0, 0, 1, 2, 2. The clamp needs at least
        // one row and column, and Reserve turns empty sizes away.
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < width + 2; ++x) bordered.Set(x, y, image.At(std::clamp(x - 1, 0, width - 1), sy));
    }
    return bordered;
}

}  // namespace

std::optional<TextureAtlas::Place> TextureAtlas::Add(const Image& image) {
    const auto place = Reserve(image.Width(), image.Height());
    if (place && Fill(*place, image)) return place;
    return std::nullopt;
}

std::optional<TextureAtlas::Place> TextureAtlas::Reserve(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    if (!packer) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        pageSide = std::min(kMaxPageSide, static_cast<int>(largest));
        packer = std::make_unique<ShelfPacker>(pageSide);
    }
    const auto spot = packer->Place(width + 2, height + 2);
    if (!spot) return std::nullopt;
    while (static_cast<int>(pages.size()) <= spot->page) {
        pages.emplace_back();
        pages.back().AllocateBlank(pageSide, pageSide);
    }
    const auto side = static_cast<float>(pageSide);
    // The spot is the border's corner, so the picture starts one texel in: 30 texels placed at x =
    // 0 fill texels 1 to 30, and u runs from 1 / side to 31 / side.
    return Place{
        pages[static_cast<std::size_t>(spot->page)].Id(),
        {static_cast<float>(spot->x + 1) / side, static_cast<float>(spot->y + 1) / side,
         static_cast<float>(spot->x + 1 + width) / side, static_cast<float>(spot->y + 1 + height) / side},
        *spot,
        width,
        height};
}

bool TextureAtlas::Fill(const Place& place, const Image& image) {
    if (image.Width() != place.width || image.Height() != place.height) return false;
    pages[static_cast<std::size_t>(place.spot.page)].UploadPart(place.spot.x, place.spot.y,
                                                                WithEdgeBorder(image));
    return true;
}

}  // namespace twintilt
