#pragma once

#include <cstdint>
#include <string>

namespace twintilt {

// A score in hundredths of a second as seconds with two decimals: 12345 -> "123.45".
[[nodiscard]] std::string FormatScore(std::int64_t hundredths);

}  // namespace twintilt
