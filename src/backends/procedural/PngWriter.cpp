/*
 * Builds a complete PNG in memory and then writes it to disk in one go. Encode turns the
 * premultiplied pixels into filtered rows of straight RGBA, wraps them in a zlib stream without
 * compressing them, and frames the result as IHDR, IDAT and IEND chunks. Integers go out high byte
 * first, apart from the lengths inside the stored deflate blocks, which are low byte first.
 */
#include "backends/procedural/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace twintilt {

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Uses the bit-reversed CRC-32 polynomial, which is why the shifts run to the right and
        // the low bit decides.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // Marks the start after the length field, because a chunk's CRC covers its type and data but
    // not its length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}

std::uint8_t Unpremultiply(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0) return 0;
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128. The
    // cap catches a channel larger than its alpha, which would not fit a byte.
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    // The largest size a stored block's 16-bit length can hold.
    constexpr std::size_t kBlock = 65535;
    std::size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block that ends the
    // stream.
    do {
        const std::size_t size = std::min(kBlock, raw.size() - offset);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length is repeated as its one's complement, which decoders check against the first
        // copy.
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    // Adler-32 over the raw bytes, not the block headers; zlib puts it last, high byte first.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
    // Undoes the final inversion of an earlier call, so passing that call's result as `crc`
    // continues the checksum over further data.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> PngWriter::Encode(const Image& image) {
    const auto width = static_cast<std::uint32_t>(image.Width());
    const auto height = static_cast<std::uint32_t>(image.Height());
    std::vector<std::uint8_t> raw;
    // One filter byte plus four bytes a pixel in each row: a 2 x 2 image takes 18 bytes.
    raw.reserve((static_cast<std::size_t>(width) * 4 + 1) * height);
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < image.Width(); ++x) {
            const Image::Pixel p = image.At(x, y);
            raw.insert(raw.end(),
                       {Unpremultiply(p.r, p.a), Unpremultiply(p.g, p.a), Unpremultiply(p.b, p.a), p.a});
        }
    }
    std::vector<std::uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", StoredZlib(raw));
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const Image& image, const std::filesystem::path& file, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(image);
    // Binary mode matters: text mode on Windows would expand the newline bytes and corrupt the
    // file.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream)
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace twintilt
