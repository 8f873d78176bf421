#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace twintilt {

// SHA-256 of a byte string, for the daily seed that the game and the server must agree on without
// either linking a crypto library (the browser build has none).
[[nodiscard]] std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace twintilt
