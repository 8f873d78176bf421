#pragma once

#include <cstdint>

#include "core/BitCast.h"

namespace twintilt {

// Exact comparisons made on a float's bits, so that several of them combine with `|` into one
// branch. Each agrees with ==, NaN included: zero has two encodings (the sign bit), one has one.

// Zero exactly when `f == 0.0f`.
[[nodiscard]] constexpr std::uint32_t UnlessZero(float f) { return BitCast<std::uint32_t>(f) << 1; }
// Zero exactly when `f == 1.0f`.
[[nodiscard]] constexpr std::uint32_t UnlessOne(float f) {
    return BitCast<std::uint32_t>(f) ^ BitCast<std::uint32_t>(1.0f);
}

}  // namespace twintilt
