#pragma once

#include <cstdint>

namespace twintilt {

// The game's one seedable generator (xoshiro128**), identical on every platform for a seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Integer in [min, max); min when max <= min.
    [[nodiscard]] int Range(int min, int max);
    // Float in [min, max], both ends included.
    [[nodiscard]] float Range(float min, float max);
    // Float in [0, 1], both ends included.
    [[nodiscard]] float value();
    [[nodiscard]] std::uint32_t NextUInt();

private:
    // Uniform in [0, bound), bound > 0.
    [[nodiscard]] std::uint32_t Below(std::uint32_t bound);

    std::uint32_t state[4] = {};
};

}  // namespace twintilt
