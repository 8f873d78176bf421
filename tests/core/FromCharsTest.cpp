/*
 * Parses the same texts with FromCharsByStrtod and std::from_chars, as float and as double, and
 * demands the same error code, stopping point and stored bits.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "core/FromChars.h"

namespace twintilt {
namespace {

// The browser build reads floats through strtod; here it must agree with the library's own
// std::from_chars on where it stops, what it reports and the value's every bit.
template <typename Float>
void ExpectSameAsLibrary(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start at the same -7: std::from_chars leaves the value alone when it fails, so ours
    // must still hold -7 then as well.
    Float ours = Float(-7);
    Float library = Float(-7);
    const std::from_chars_result mine = FromCharsByStrtod(first, last, ours);
    const std::from_chars_result theirs = std::from_chars(first, last, library);
    EXPECT_EQ(mine.ec, theirs.ec);
    EXPECT_EQ(mine.ptr - first, theirs.ptr - first);
    // Comparing bytes tells -0 from 0, which == would not, and lets two identical NaNs match.
    EXPECT_EQ(std::memcmp(&ours, &library, sizeof(Float)), 0) << ours << " vs " << library;
}

TEST(FromCharsTest, StrtodReadsFloatsExactlyAsTheLibraryDoes) {
    // Many texts are ones strtod alone treats differently: it skips leading blanks and accepts
    // "+1" and hexadecimal, while the library rejects the first two and reads "0x10" as 0,
    // stopping after one character. Others sit at the range limits: "1e39" overflows float but
    // fits double.
    for (const char* text : {"0",
                             "-0",
                             "1",
                             "0.1",
                             "1.5e3",
                             "1e-5",
                             "3.4028235e38",
                             "1e39",
                             "-1e39",
                             "1e999",
                             "0.016666668",
                             "123abc",
                             "1.",
                             ".5",
                             "-.5",
                             "1e",
                             "1e+",
                             "inf",
                             "-INF",
                             "infinity",
                             "nan",
                             " 1",
                             "+1",
                             "-",
                             "",
                             "--1",
                             "0x10",
                             "-0x1p3",
                             "1,5",
                             "00012.5000",
                             "7e-46",
                             "1e-400",
                             "1.17549435e-38"}) {
        ExpectSameAsLibrary<float>(text);
        ExpectSameAsLibrary<double>(text);
    }
}

}  // namespace
}  // namespace twintilt
