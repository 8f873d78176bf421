/*
 * Expands a 64-bit seed into four words of state and derives every number from that one stream.
 * Both Range overloads draw through Below, which may take more than one word, so the number of
 * draws per call is not fixed. Repeating a sequence needs the same seed and the same calls in the
 * same order.
 */
#include "platform/Random.h"

#include <algorithm>

namespace twintilt {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must be from 1 to 31, as a shift by 32 is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// A float holds every integer up to this one exactly, so dividing by it adds no rounding.
constexpr std::uint32_t kFloatSteps = 1u << 24;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // Two consecutive splitmix64 outputs are never both zero, so the state is never all zero.
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = RotateLeft(state[1] * 5u, 7) * 9u;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Multiply-and-shift with rejection of the short first stretch: no modulo bias.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound. For a bound of 6 it is 4, so low halves under 4 are drawn again
        // and each result keeps 715827882 of the possible words.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because a span such as -2000000000 to 2000000000 overflows int but fits in 32
    // unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    const float t = static_cast<float>(Below(kFloatSteps + 1)) / static_cast<float>(kFloatSteps);
    // Weighted sum so that t = 0 and t = 1 give the ends exactly; the clamp absorbs rounding.
    const float result = min * (1.0f - t) + max * t;
    // The ends are put in order because clamp requires it, so min may be above max.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace twintilt
