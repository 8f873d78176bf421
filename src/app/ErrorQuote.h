#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twintilt {

// `text` in double quotes for an error message. Whatever a user or a file hands us may be huge,
// so a long text is cut (never inside a UTF-8 character) and its full size named instead.
[[nodiscard]] std::string QuoteForError(std::string_view text);

inline constexpr std::size_t kLongestQuote = 80;  // bytes of `text` an error shows

}  // namespace twintilt
