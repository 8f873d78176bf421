/*
 * Turns names into seeds and a seed into a repeatable run of numbers; the unsigned products wrap
 * on overflow, as the language defines.
 */
#include "backends/procedural/SynthRandom.h"

namespace twintilt {

std::uint64_t SynthRandom::HashName(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        // Without the cast, bytes above 127 would hash differently where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t SynthRandom::Next() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float SynthRandom::Range(float low, float high) {
    // The top 24 bits make an exact float in [0, 1).
    const float unit = static_cast<float>(Next() >> 40) / 16777216.0f;
    return low + (high - low) * unit;
}

}  // namespace twintilt
