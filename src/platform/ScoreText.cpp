#include "platform/ScoreText.h"

namespace twintilt {

std::string FormatScore(std::int64_t hundredths) {
    // Magnitude as unsigned so the lowest value formats too.
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t fraction = magnitude % 100;
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

}  // namespace twintilt
