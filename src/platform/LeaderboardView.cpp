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

// The date text comes from a stored file, so its shape is checked before it is shown.
std::string LeaderboardView::FormatDate(std::string_view iso) {
    if (!LooksLikeIsoDate(iso)) return "?";
    return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5));
}

}  // namespace twintilt
