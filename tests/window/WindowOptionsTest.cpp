/*
 * Checks how command-line arguments become window options and which exit codes come of them. Parse
 * hands back an optional and fills an error string passed by reference, so the tests read the
 * fields on success and search the message on failure. RunWindow is called in the test process
 * itself, not in a child as WindowRun does.
 */
#include <gtest/gtest.h>

#include "app/WindowCommand.h"

namespace twintilt {
namespace {

TEST(WindowOptions, ReadsEveryOption) {
    std::string error;
    const auto options =
        WindowOptions::Parse({"--fullscreen", "--window", "800x600", "--seed", "42", "--settings", "s.txt",
                              "--data", "d", "--offline", "--screenshot", "5:a.png", "--screenshot",
                              "9:b.png", "--script", "run.jsonl", "--quit-after", "10"},
                             error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->settingsFile, "s.txt");
    EXPECT_EQ(options->dataDirectory, "d");
    EXPECT_TRUE(options->offline);
    // Asserted, since indexing element 1 below needs both entries; a repeated --screenshot adds to
    // the list in order.
    ASSERT_EQ(options->screenshots.size(), 2u);
    EXPECT_EQ(options->screenshots[1].frame, 9);
    EXPECT_EQ(options->screenshots[1].file, "b.png");
    EXPECT_EQ(options->scriptFile, "run.jsonl");
    EXPECT_EQ(options->quitAfter, 10);
    // Parsed separately because --offline and --server are refused together.
    const auto online = WindowOptions::Parse({"--server", "http://localhost:8080/"}, error);
    ASSERT_TRUE(online.has_value()) << error;
    // The trailing slash is dropped.
    EXPECT_EQ(online->server, "http://localhost:8080");

    const auto defaults = WindowOptions::Parse({}, error);
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->width, 1280);
    EXPECT_EQ(defaults->height, 720);
    EXPECT_FALSE(defaults->fullscreen);
    EXPECT_EQ(defaults->quitAfter, -1);
}

TEST(WindowOptions, RejectsBadArgumentsWithAMessageNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // `named` need only be part of the message. A run with --quit-after 10 ends before frame 10,
    // so a screenshot there is refused; frame 420 with 421 is accepted.
    const Case cases[] = {
        {{"--window", "800"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--seed", "-3"}, "--seed"},
        {{"--screenshot", "a.png"}, "--screenshot"},
        {{"--screenshot", "-1:a.png"}, "--screenshot"},
        {{"--quit-after", "0"}, "--quit-after"},
        {{"--quit-after", "10", "--screenshot", "10:a.png"}, "never reached"},
        {{"--script"}, "--script needs a value"},
        {{"--bogus"}, "--bogus"},
        {{"sim"}, "\"sim\""},
        {{"--server", "127.0.0.1:8080"}, "--server 127.0.0.1:8080: expected http://"},
        {{"--offline", "--server", "http://127.0.0.1:8080"}, "--offline and --server"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(WindowOptions::Parse(c.args, error).has_value()) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// Code 2 means refused input, while a run failing later, as without a display, exits with 1.
TEST(WindowCommand, BadArgumentsExitWithCodeTwoAndHelpWithZero) {
    EXPECT_EQ(RunWindow({"--window", "wide"}), 2);
    EXPECT_EQ(RunWindow({"--script", "/nonexistent/script.jsonl"}), 2);
    EXPECT_EQ(RunWindow({"--help"}), 0);
    EXPECT_EQ(RunWindow({"--version"}), 0);
}

}  // namespace
}  // namespace twintilt
