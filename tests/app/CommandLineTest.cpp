#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SimRun.h"

namespace twintilt::testing {
namespace {

// Inputs a tester found to crash, hang or pass for success: each must end with status 2 and a
// short message that names what was wrong.
TEST(CommandLineTest, InputsThatCannotBeUsedExitWithTwoAndSayWhy) {
    ScratchFolder scratch("command-line");
    const std::string folder = (scratch / "scripts").string();
    std::filesystem::create_directories(folder);
    // Long, yet within the longest line a script may have.
    const std::string hugeName(60000, 'b');
    std::ofstream(scratch / "huge.jsonl") << "{\"frame\":3,\"press\":\"" << hugeName << "\"}\n";

    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"sim --bogus", "unknown option \"--bogus\""},
        {"sim --seconds 1e30", "--seconds: \"1e30\" is more frames than a run can count"},
        {"sim --script /dev/zero", "/dev/zero:1: line longer than 65536 bytes"},
        {"sim --script " + Quote((scratch / "huge.jsonl").string()), "...\" (60000 bytes)"},
        {"sim --script " + Quote(folder), "is a folder, not a script"},
        {"--script " + Quote(folder), "is a folder, not a script"},
        {"sim --frames 10 --trace /dev/full",
         "/dev/full: the trace cannot be written: No space left on device"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunTwintilt(scratch, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << run.output.substr(0, 500);
        EXPECT_NE(run.output.find(c.message), std::string::npos)
            << c.arguments << ": " << run.output.substr(0, 500);
        EXPECT_LT(run.output.size(), 2000u) << c.arguments << ": the message quotes too much";
    }
}

}  // namespace
}  // namespace twintilt::testing
