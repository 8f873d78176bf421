/*
 * Checks how the simulator's command line reads the limits of the human-like autopilot and the
 * statistics switch. Each test hands SimOptions::Parse lists of arguments; an accepted list yields
 * the options, a refused one yields nothing and fills in an error text. The first test covers
 * defaults and given values, the second the ranges and the options that depend on one another.
 */
#include <gtest/gtest.h>

#include "app/SimOptions.h"

namespace twintilt {
namespace {

TEST(HumanOptions, HumanLimitsAndStatsAreRead) {
    std::string error;
    const auto exact = SimOptions::Parse({"--autoplay", "--runs", "3"}, error);
    ASSERT_TRUE(exact) << error;
    // Without --human the limits stay absent rather than taking defaults.
    EXPECT_FALSE(exact->human.has_value());
    EXPECT_FALSE(exact->stats);

    const auto defaults = SimOptions::Parse({"--autoplay", "--human", "--runs", "3", "--stats"}, error);
    ASSERT_TRUE(defaults) << error;
    ASSERT_TRUE(defaults->human.has_value());
    EXPECT_EQ(defaults->human->reaction, 0.25f);
    EXPECT_EQ(defaults->human->rollSpeed, 240.0f);
    EXPECT_EQ(defaults->human->aimError, 3.0f);
    EXPECT_EQ(defaults->human->tapRate, 6.0f);
    EXPECT_TRUE(defaults->stats);

    // --reaction comes before the --human it depends on, so that dependency cannot be judged until
    // all arguments are read. Its 0 is the lowest value the range admits.
    const auto given = SimOptions::Parse({"--reaction", "0", "--autoplay", "--roll-speed", "1440", "--human",
                                          "--aim-error", "0.5", "--tap-rate", "4"},
                                         error);
    ASSERT_TRUE(given) << error;
    ASSERT_TRUE(given->human.has_value());
    EXPECT_EQ(given->human->reaction, 0.0f);
    EXPECT_EQ(given->human->rollSpeed, 1440.0f);
    EXPECT_EQ(given->human->aimError, 0.5f);
    EXPECT_EQ(given->human->tapRate, 4.0f);
}

TEST(HumanOptions, LimitsOutOfRangeOrWithoutTheHumanAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The lists cover values outside a range, values that are no finite number, and options
    // without the one they need.
    const Case cases[] = {
        {{"--autoplay", "--human", "--reaction", "1.5"},
         "--reaction: expected seconds from 0 to 1, got \"1.5\""},
        {{"--autoplay", "--human", "--reaction", "-0.1"}, "--reaction: expected seconds from 0 to 1"},
        {{"--autoplay", "--human", "--roll-speed", "5"}, "--roll-speed: expected degrees per second from 10"},
        {{"--autoplay", "--human", "--roll-speed", "fast"}, "--roll-speed: expected degrees per second"},
        {{"--autoplay", "--human", "--aim-error", "nan"}, "--aim-error: expected degrees from 0 to 20"},
        {{"--autoplay", "--human", "--aim-error", "25"}, "--aim-error: expected degrees from 0 to 20"},
        {{"--autoplay", "--human", "--tap-rate", "0"}, "--tap-rate: expected taps per second from 1 to 30"},
        {{"--autoplay", "--human", "--tap-rate", "inf"}, "--tap-rate: expected taps per second"},
        {{"--human"}, "--human needs --autoplay"},
        {{"--autoplay", "--tap-rate", "4"}, "--tap-rate needs --human"},
        {{"--autoplay", "--reaction", "0.3", "--aim-error", "1"}, "--reaction needs --human"},
        {{"--autoplay", "--stats"}, "--stats needs --runs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SimOptions::Parse(c.args, error)) << c.expected;
        // A match anywhere is enough, so a case may give just the start of its message.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace twintilt
