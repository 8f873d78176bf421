/*
 * Turns PNG bytes back into pixels in two passes: a walk over the chunks collects the size and the
 * joined image data, then the deflate blocks are unpacked, checksummed and cut into rows. A failed
 * check gives an empty optional, so a caller gets a whole picture or none.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backends/procedural/PngWriter.h"

namespace twintilt::testing {

// Reads back the PNGs our writer makes (8-bit RGBA, stored deflate blocks), checking every CRC
// and the zlib checksum, so tests can look at written pixels. Anything else reads as nothing.
struct StoredPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top

    // Pixels take four bytes: with width 4, x 1 and y 2 the offset is (2 * 4 + 1) * 4 = 36. The
    // coordinates must lie inside the picture.
    [[nodiscard]] const std::uint8_t* Pixel(std::uint32_t x, std::uint32_t y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }

    static std::optional<StoredPng> Decode(const std::vector<std::uint8_t>& bytes) {
        static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return std::nullopt;
        StoredPng png;
        std::vector<std::uint8_t> zlib;
        bool ended = false;
        // A chunk is length, type, data and CRC, which makes 12 bytes besides its data.
        for (std::size_t at = 8; at + 12 <= bytes.size() && !ended;) {
            const std::uint32_t length = Big32(&bytes[at]);
            if (at + 12 + length > bytes.size()) return std::nullopt;
            const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
            const std::uint8_t* data = &bytes[at + 8];
            // The CRC covers the four type bytes as well as the data, but not the length.
            if (PngWriter::Crc32(&bytes[at + 4], length + 4) != Big32(data + length)) return std::nullopt;
            if (type == "IHDR") {
                png.width = Big32(data);
                png.height = Big32(data + 4);
                // Bit depth 8 and colour type 6, which is RGBA.
                if (data[8] != 8 || data[9] != 6) return std::nullopt;
            } else if (type == "IDAT") {
                // One zlib stream may be split over several chunks, so the pieces are joined
                // before unpacking.
                zlib.insert(zlib.end(), data, data + length);
            } else if (type == "IEND") {
                ended = true;
            }
            at += 12 + length;
        }
        // Two header bytes and a four-byte checksum are the least a zlib stream holds.
        if (!ended || zlib.size() < 6) return std::nullopt;
        std::vector<std::uint8_t> raw;
        std::size_t at = 2;
        for (bool last = false; !last;) {
            if (at + 5 > zlib.size() || (zlib[at] & 0x06) != 0) return std::nullopt;  // stored blocks only
            last = (zlib[at] & 1) != 0;
            const auto size = static_cast<std::size_t>(zlib[at + 1] | (zlib[at + 2] << 8));
            // The length is followed by its complement, low byte first: a size of 3 is stored as
            // 0x0003 and 0xFFFC.
            if (static_cast<std::size_t>((zlib[at + 3] | (zlib[at + 4] << 8)) ^ 0xFFFF) != size ||
                at + 5 + size > zlib.size())
                return std::nullopt;
            raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                       zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + size));
            at += 5 + size;
        }
        // Adler-32 over the unpacked bytes: the single byte 1 gives a = 2 and b = 2, so
        // 0x00020002.
        std::uint32_t a = 1, b = 0;
        for (const std::uint8_t byte : raw) {
            a = (a + byte) % 65521u;
            b = (b + a) % 65521u;
        }
        if (at + 4 > zlib.size() || Big32(&zlib[at]) != ((b << 16) | a)) return std::nullopt;
        // A row starts with a filter byte, so a width of 2 makes 9 bytes. Filter 0 is required
        // below, as it leaves the pixels unchanged.
        const std::size_t row = static_cast<std::size_t>(png.width) * 4 + 1;
        if (raw.size() != row * png.height) return std::nullopt;
        for (std::uint32_t y = 0; y < png.height; ++y) {
            if (raw[y * row] != 0) return std::nullopt;
            png.rgba.insert(png.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                            raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
        }
        return png;
    }

    static std::optional<StoredPng> Read(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) return std::nullopt;
        return Decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream), {}));
    }

private:
    static std::uint32_t Big32(const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
};

}  // namespace twintilt::testing
