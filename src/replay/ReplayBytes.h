/*
 * Holds the byte-level encoding under the replay format: a chainable hash, a writer that appends
 * to a caller's buffer and a reader that walks a view. Writer and reader mirror each other field
 * by field, and nothing in the bytes marks a field's type, so both sides must use the same calls
 * in the same order. Neither owns its bytes; the buffer must outlive them.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

// FNV-1a, 64 bits: the replay's checksum and the game data's fingerprint.
inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        // The cast matters where char is signed: 0xE9 would otherwise widen to 0xFFFFFFFFFFFFFFE9
        // and flip the upper bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Little-endian fields in a byte buffer, so a replay reads the same on every machine.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& target) : bytes(target) {}

    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U32(std::uint32_t value) { Unsigned(value, 4); }
    void U64(std::uint64_t value) { Unsigned(value, 8); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void I64(std::int64_t value) { U64(static_cast<std::uint64_t>(value)); }
    // Stores the bit pattern, so the exact float comes back, without rounding through text.
    void F32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // The length goes first in four bytes and no terminator follows, so text may contain zero
    // bytes.
    void Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Writes no length; the caller has to store one if the reader needs it.
    void Raw(const std::vector<std::uint8_t>& raw) { bytes.insert(bytes.end(), raw.begin(), raw.end()); }

private:
    // Lowest byte first: 0x1234 with size 4 becomes 34 12 00 00.
    void Unsigned(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& bytes;
};

// Reads what ByteWriter wrote. Reading past the end gives zeros and sets `Failed()`, so a caller
// checks once after a group of reads.
class ByteReader {
public:
    explicit ByteReader(std::string_view source) : bytes(source) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    float F32() {
        const std::uint32_t bits = U32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string Text() { return std::string(Take(U32())); }
    std::string_view Take(std::size_t size) {
        // Since at never passes bytes.size(), the subtraction cannot wrap, whereas at + size could
        // for a huge size. Once failed, later reads fail too, even those that would fit.
        if (failed || size > bytes.size() - at) {
            failed = true;
            return {};
        }
        const std::string_view part = bytes.substr(at, size);
        at += size;
        return part;
    }

    [[nodiscard]] bool Failed() const { return failed; }
    [[nodiscard]] bool AtEnd() const { return at == bytes.size(); }
    [[nodiscard]] std::size_t Position() const { return at; }

private:
    std::uint64_t Unsigned(int size) {
        const std::string_view part = Take(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        // A failed Take gives an empty part, so the loop is skipped and the value stays 0.
        for (std::size_t i = 0; i < part.size(); ++i)
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(part[i])) << (8 * i);
        return value;
    }

    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;
};

}  // namespace twintilt
