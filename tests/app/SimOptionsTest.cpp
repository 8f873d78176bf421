/*
 * Checks how an argument list turns into SimOptions. Each test hands SimOptions::Parse a list and
 * an error string: an accepted list yields the filled options, and a refused one yields nothing
 * and leaves a message in the string. The first test covers the values, the table covers refusals,
 * and the last two cover the extremes, a frame count near the top of its range and a value
 * megabytes long.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/SimOptions.h"

namespace twintilt {
namespace {

TEST(SimOptionsTest, DefaultsAndEveryOption) {
    std::string error;
    // 36000 frames are ten minutes, because the default step is a sixtieth of a second, as the
    // two-second run below shows. An unset tutorial is a state of its own, different from on and
    // off.
    const auto defaults = SimOptions::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->seed, 1u);
    EXPECT_EQ(defaults->frames, 36000);
    EXPECT_EQ(defaults->screenWidth, 1920);
    EXPECT_FALSE(defaults->tutorial.has_value());

    // The frame count is derived from the duration and the step: 3 seconds / 0.02 = 150 frames.
    const auto all = SimOptions::Parse(
        {"--seed",     "42",    "--dt",       "0.02",    "--seconds", "3", "--screen", "1280x960",
         "--settings", "s.txt", "--script",   "a.jsonl", "--trace",   "-", "--signin", "never",
         "--report",   "fail",  "--tutorial", "off",     "--data",    "d"},
        error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->seed, 42u);
    EXPECT_EQ(all->frames, 150);
    EXPECT_EQ(all->screenWidth, 1280);
    EXPECT_EQ(all->screenHeight, 960);
    EXPECT_EQ(all->signIn, HeadlessGameServices::Answer::Never);
    EXPECT_EQ(all->report, HeadlessGameServices::Answer::Failure);
    // An empty optional would not equal optional(false), so this tells "switched off" from "not
    // given".
    EXPECT_EQ(all->tutorial, std::optional<bool>(false));
    EXPECT_EQ(all->traceFile, "-");
    EXPECT_FALSE(all->autoplay || all->randomInput || all->check);

    const auto autoplay = SimOptions::Parse({"--autoplay", "--runs", "5", "--check"}, error);
    ASSERT_TRUE(autoplay) << error;
    EXPECT_TRUE(autoplay->autoplay && autoplay->check);
    EXPECT_EQ(autoplay->runs, 5);
    // No --dt is given, so 2 seconds come to 120 frames at the default step.
    const auto random = SimOptions::Parse({"--random-input", "--seconds", "2"}, error);
    ASSERT_TRUE(random) << error;
    EXPECT_TRUE(random->randomInput);
    EXPECT_EQ(random->frames, 120);

    // 2028 is a leap year, so this day exists. The table below refuses the same day in 2027, which
    // shows that the calendar is checked as well as the digits.
    const auto daily = SimOptions::Parse({"--autoplay", "--daily", "--daily-date", "2028-02-29"}, error);
    ASSERT_TRUE(daily) << error;
    EXPECT_TRUE(daily->daily);
    using namespace std::chrono;
    EXPECT_EQ(daily->dailyDate, std::optional<sys_days>(sys_days{year{2028} / February / 29}));
}

TEST(SimOptionsTest, BadArgumentsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Each expected text is only a part of the message, so wording around it may change. Two cases
    // overflow the frame count: 1e16 seconds fit by themselves, but at a step of 0.001 they make
    // 1e19 frames, above the 64-bit limit of about 9.22e18. The dates "26-01-01xx" and
    // "-026-01-01" are ten characters long like a valid one, so a check of length alone would let
    // them through.
    const Case cases[] = {
        {{"--seed", "x"}, "--seed: expected a whole number"},
        {{"--dt", "0"}, "--dt: expected seconds between 0 and 1"},
        {{"--dt", "nan"}, "--dt"},
        {{"--frames", "-3"}, "--frames"},
        {{"--screen", "1920"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--screen", "0x10"}, "--screen"},
        {{"--signin", "maybe"}, "--signin: expected ok, fail or never"},
        {{"--tutorial", "yes"}, "--tutorial: expected on or off"},
        {{"--frames", "10", "--seconds", "1"}, "cannot be used together"},
        {{"--bogus", "1"}, "unknown option \"--bogus\""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--seconds", "1e30"}, "--seconds: \"1e30\" is more frames than a run can count"},
        {{"--dt", "0.001", "--seconds", "1e16"}, "more frames than a run can count"},
        {{"--seed"}, "--seed needs a value"},
        {{"--runs", "2"}, "--runs needs --autoplay"},
        {{"--autoplay", "--runs", "0"}, "--runs: expected a whole number above 0"},
        {{"--autoplay", "--random-input"}, "cannot be used together"},
        {{"--random-input", "--script", "a.jsonl"}, "cannot be used together"},
        {{"--autoplay", "--runs", "2", "--trace", "t.jsonl"}, "--trace cannot be used with --runs"},
        {{"--server", "http://10.0.0.2:8080"}, "--server http://10.0.0.2:8080: use https://"},
        {{"--autoplay", "--runs", "2", "--server", "http://127.0.0.1:8080"},
         "--server cannot be used with --runs"},
        {{"--daily"}, "--daily needs --autoplay"},
        {{"--daily-date", "2027-02-29"}, "--daily-date: expected a date YYYY-MM-DD, got \"2027-02-29\""},
        {{"--daily-date", "2026-13-01"}, "--daily-date: expected a date"},
        {{"--daily-date", "2026-1-01"}, "--daily-date: expected a date"},
        {{"--daily-date", "26-01-01xx"}, "--daily-date: expected a date"},
        {{"--daily-date", "-026-01-01"}, "--daily-date: expected a date"},
        {{"--daily-date", "2026-01-01T00:00"}, "--daily-date: expected a date"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the search below.
        std::string error;
        EXPECT_FALSE(SimOptions::Parse(c.args, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(SimOptionsTest, TheLongestDurationThatFitsIsKept) {
    std::string error;
    // With a step of 1 the frames equal the seconds, and 9e18 is just under the 64-bit limit of
    // about 9.22e18. The loose bound of 8e18 leaves room for floating-point rounding, yet would
    // catch a count that wrapped round or was cut down.
    const auto longest = SimOptions::Parse({"--dt", "1", "--seconds", "9e18"}, error);
    ASSERT_TRUE(longest) << error;
    EXPECT_GT(longest->frames, 8'000'000'000'000'000'000L);
}

TEST(SimOptionsTest, AHugeValueIsQuotedShort) {
    std::string error;
    // 10 * 1024 * 1024 sevens and the final "x" make 10485761 bytes, the size the message must
    // report. The message quotes only the start of the value, so it stays under 200 bytes whatever
    // the input length.
    EXPECT_FALSE(SimOptions::Parse({"--seed", std::string(10 * 1024 * 1024, '7') + "x"}, error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("--seed: expected a whole number, got \"777"), std::string::npos)
        << error.substr(0, 200);
    EXPECT_NE(error.find("...\" (10485761 bytes)"), std::string::npos) << error.substr(0, 200);
}

}  // namespace
}  // namespace twintilt
