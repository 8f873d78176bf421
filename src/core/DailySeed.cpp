/*
 * Turns a moment into its UTC date text, and such a text into a 64-bit seed by hashing it.
 */
#include "core/DailySeed.h"

#include <cstdio>

#include "core/Sha256.h"
#include "core/UtcTime.h"

namespace twintilt {

std::string DailyDate(std::chrono::system_clock::time_point moment) {
    const UtcTime time = UtcTime::Of(moment);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", time.year, time.month, time.day);
    return text;
}

std::uint64_t DailySeed(const std::string& date) {
    const std::array<std::uint8_t, 32> digest = Sha256(date);
    std::uint64_t seed = 0;
    // Digest bytes 01 02 give 0x01, then 0x0102, so the first byte ends up highest.
    for (int i = 0; i < 8; ++i) seed = seed << 8 | digest[i];
    return seed;
}

}  // namespace twintilt
