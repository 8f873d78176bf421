#include "platform/LeaderboardView.h"

namespace twintilt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool LeaderboardView::LooksLikeIsoDate(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd";
    if (text.size() < kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
    }
    return true;
}

std::string LeaderboardView::FormatScore(std::int64_t hundredths) {
    // Magnitude as unsigned so the lowest value formats too.
    const std::uint64_t magnitude =
        hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t fraction = magnitude % 100;
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

// The date text comes from a stored file, so its shape is checked before it is shown.
std::string LeaderboardView::FormatDate(std::string_view iso) {
    if (!LooksLikeIsoDate(iso)) return "?";
    return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5));
}

}  // namespace twintilt
