/*
 * Checks how error messages quote input: whole up to a byte limit, beyond it cut and followed by
 * the full size.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ErrorQuote.h"

namespace twintilt {
namespace {

TEST(ErrorQuoteTest, ShortTextIsQuotedWholeLongTextIsCutWithItsSize) {
    EXPECT_EQ(QuoteForError("start"), "\"start\"");
    const std::string longest(kLongestQuote, 'a');
    EXPECT_EQ(QuoteForError(longest), "\"" + longest + "\"");
    EXPECT_EQ(QuoteForError(longest + "b"), "\"" + longest + "...\" (81 bytes)");
}

TEST(ErrorQuoteTest, NeverCutsInsideAUtf8Character) {
    // "é" is two bytes; the limit falls between them.
    const std::string text = std::string(kLongestQuote - 1, 'a') + "\xC3\xA9" + "tail";
    // 79 + 2 + 4 = 85 bytes in all; the whole "é" is dropped, leaving 79 bytes quoted.
    EXPECT_EQ(QuoteForError(text), "\"" + std::string(kLongestQuote - 1, 'a') + "...\" (85 bytes)");
}

}  // namespace
}  // namespace twintilt
