/*
 * Quotes a text for an error message, moving the cut of an overlong one back to where a UTF-8
 * character starts.
 */
#include "app/ErrorQuote.h"

namespace twintilt {

namespace {

// Continuation bytes have the top bits 10.
bool ContinuesUtf8(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string QuoteForError(std::string_view text) {
    if (text.size() <= kLongestQuote) return "\"" + std::string(text) + "\"";
    // text[cut] is the first byte dropped, and exists because the text is longer than the limit.
    // If byte 80 continues a character begun at 79, the cut moves to 79.
    std::size_t cut = kLongestQuote;
    while (cut > 0 && ContinuesUtf8(text[cut])) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace twintilt
