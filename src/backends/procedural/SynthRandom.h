#pragma once

#include <cstdint>
#include <string_view>

namespace twintilt {

// The synthesiser's own generator (SplitMix64): a seed gives the same sequence on every build and
// platform, so a clip name always renders the same samples.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state(seed) {}

    // FNV-1a of the bytes of `name`: a seed that does not depend on the standard library.
    [[nodiscard]] static std::uint64_t HashName(std::string_view name);

    [[nodiscard]] std::uint64_t Next();
    // Uniform in [low, high).
    [[nodiscard]] float Range(float low, float high);

private:
    std::uint64_t state = 0;
};

}  // namespace twintilt
