#pragma once

#include <cstddef>

namespace twintilt {

// A fixed number of floats, all 0, taken zeroed from the system rather than cleared: the pages of
// a large block are mapped only where they are written, so a large picture with little on it
// costs little memory. Throws std::bad_alloc when there is no memory.
class ZeroedFloats {
public:
    explicit ZeroedFloats(std::size_t count);
    ~ZeroedFloats();
    ZeroedFloats(const ZeroedFloats&) = delete;
    ZeroedFloats& operator=(const ZeroedFloats&) = delete;

    [[nodiscard]] std::size_t size() const { return count; }
    float& operator[](std::size_t i) { return values[i]; }
    const float& operator[](std::size_t i) const { return values[i]; }

private:
    std::size_t count;
    float* values;
};

}  // namespace twintilt
