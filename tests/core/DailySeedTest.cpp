/*
 * Pins the steps from a moment in time to the day's seed: the UTC date text, its SHA-256 digest
 * and the number read from it. Fixed expected values make any change to a step show up, since it
 * would give a date a different seed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/DailySeed.h"
#include "core/Sha256.h"

namespace twintilt {
namespace {

// The two-digit format keeps leading zeros, so byte 7 gives "07"; the third char holds the
// terminator.
std::string Hex(std::string_view bytes) {
    std::string text;
    for (const std::uint8_t byte : Sha256(bytes)) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Padding is where a home-made hash goes wrong: lengths around one block's end are checked.
TEST(Sha256Test, MatchesKnownDigests) {
    EXPECT_EQ(Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 64 bytes fill a block exactly, so the padding needs a second block of its own.
    EXPECT_EQ(Hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    EXPECT_EQ(Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(DailySeedTest, IsTheDatesDigestBigEndian) {
    // This value is above 2^63, so it also fails if the seed passes through a signed type.
    EXPECT_EQ(DailySeed("2026-12-25"), 14823028932457303273ULL);
    EXPECT_EQ(DailySeed("2000-01-01"), 5285754610801999400ULL);
}

TEST(DailySeedTest, DateIsTheUtcDayOfTheMoment) {
    using namespace std::chrono;
    const sys_days christmas = year{2026} / December / 25;
    EXPECT_EQ(DailyDate(christmas), "2026-12-25");
    EXPECT_EQ(DailyDate(christmas + hours{23} + minutes{59}), "2026-12-25");
    // One second before midnight still belongs to the day before.
    EXPECT_EQ(DailyDate(christmas - seconds{1}), "2026-12-24");
}

}  // namespace
}  // namespace twintilt
