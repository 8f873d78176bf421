#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace twintilt {

// The day's date as the daily run names it: YYYY-MM-DD, in UTC.
[[nodiscard]] std::string DailyDate(std::chrono::system_clock::time_point moment);

// The daily run's seed, the same for every player of that UTC day: the first 8 bytes, big-endian,
// of the SHA-256 of its date written YYYY-MM-DD.
[[nodiscard]] std::uint64_t DailySeed(const std::string& date);

}  // namespace twintilt
