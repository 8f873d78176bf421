#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/procedural/Image.h"

namespace twintilt {

// Encodes an Image as a PNG file (8-bit RGBA, straight alpha, uncompressed deflate blocks), so
// screenshots and art need no image library.
class PngWriter {
public:
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const Image& image);
    // False (with `error` set) when the file cannot be written.
    [[nodiscard]] static bool Write(const Image& image, const std::filesystem::path& file,
                                    std::string& error);
    [[nodiscard]] static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size,
                                             std::uint32_t crc = 0);
};

}  // namespace twintilt
