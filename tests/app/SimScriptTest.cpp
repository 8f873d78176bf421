/*
 * Pins down the script format: one JSON object a line, each with a frame number and one action.
 * SimScript::Parse turns the text into steps sorted by frame, each holding its action as a
 * variant, and uses the name it is given as the prefix of its messages. SimScript::Load does the
 * same from a path and adds the failures of the file itself. On failure both return nothing and
 * explain themselves in the error string.
 */
#include <gtest/gtest.h>

#include <variant>

#include "app/SimScript.h"

namespace twintilt {
namespace {

TEST(SimScriptTest, ReadsEveryActionAndOrdersByFrameKeepingFileOrder) {
    // Nine lines with one blank give eight steps. Sorted, the frames run 0, 2, 2, 5, 7, 8, 9, 9:
    // gravity moves to the front and press, first in the text, becomes steps[3]. The touch and the
    // tap share frame 2 and must keep their file order, so the sort has to be stable.
    const std::string text =
        "{\"frame\":5,\"press\":\"start\"}\n"
        "\n"
        "{\"frame\":2,\"touch\":{\"id\":3,\"phase\":\"moved\",\"x\":10,\"y\":20.5}}\n"
        "{\"frame\":2,\"tap\":{\"x\":1,\"y\":2}}\n"
        "{\"frame\":0,\"gravity\":[0.5,-1,0]}\n"
        "{\"frame\":7,\"key\":\"K\",\"down\":false}\n"
        "{\"frame\":8,\"focus\":false}\n"
        "{\"frame\":9,\"snapshot\":true}\n"
        "{\"frame\":9,\"snapshot\":true,\"draws\":true}\n";
    std::string error;
    const auto script = SimScript::Parse(text, "run.jsonl", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 8u);
    EXPECT_EQ(script->steps[0].frame, 0);
    // std::get throws if the variant holds another type, so these lines check the kind of action
    // as well as its values.
    EXPECT_FLOAT_EQ(std::get<ScriptGravity>(script->steps[0].action).value.x, 0.5f);
    const auto& touch = std::get<ScriptTouch>(script->steps[1].action);
    EXPECT_EQ(touch.id, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touch.y, 20.5f);
    EXPECT_TRUE(std::holds_alternative<ScriptTap>(script->steps[2].action));
    EXPECT_EQ(std::get<ScriptPress>(script->steps[3].action).button, "start");
    const auto& key = std::get<ScriptKey>(script->steps[4].action);
    EXPECT_EQ(key.key, KeyCode::K);
    EXPECT_FALSE(key.down);
    EXPECT_FALSE(std::get<ScriptFocus>(script->steps[5].action).hasFocus);
    // Leaving out "draws" means false; only the last line of the script asks for it.
    EXPECT_FALSE(std::get<ScriptSnapshot>(script->steps[6].action).draws);
    EXPECT_TRUE(std::get<ScriptSnapshot>(script->steps[7].action).draws);
}

TEST(SimScriptTest, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // The cases go from the line as a whole to single fields. Values are not converted, so "x"
    // given as the string "1" is refused. "draws" only modifies a snapshot: beside a tap it gets
    // its own message instead of counting as a second action.
    const Case cases[] = {
        {"not json", "run.jsonl:2: not a JSON object"},
        {"{\"press\":\"start\"}", "run.jsonl:2: \"frame\" must be a whole number from 0"},
        {"{\"frame\":-1,\"press\":\"start\"}", "\"frame\" must be a whole number from 0"},
        {"{\"frame\":1.5,\"press\":\"start\"}", "\"frame\" must be a whole number from 0"},
        {"{\"frame\":1}", "expected exactly one of"},
        {"{\"frame\":1,\"press\":\"a\",\"tap\":{\"x\":1,\"y\":1}}", "expected exactly one of"},
        {"{\"frame\":1,\"touch\":{\"id\":1,\"phase\":\"hover\",\"x\":1,\"y\":1}}",
         "unknown touch phase \"hover\""},
        {"{\"frame\":1,\"touch\":{\"id\":1,\"phase\":\"began\",\"x\":\"1\",\"y\":1}}",
         "\"x\" must be a number"},
        {"{\"frame\":1,\"gravity\":[1,2]}", "\"gravity\" must be [x, y, z]"},
        {"{\"frame\":1,\"key\":\"F13\"}", "unknown key \"F13\""},
        {"{\"frame\":1,\"focus\":\"no\"}", "\"focus\" must be true or false"},
        {"{\"frame\":1,\"snapshot\":false}", "\"snapshot\" must be true"},
        {"{\"frame\":1,\"snapshot\":true,\"draws\":1}", "\"draws\" must be true or false"},
        {"{\"frame\":1,\"tap\":{\"x\":1,\"y\":1},\"draws\":true}", "\"draws\" goes with \"snapshot\""},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string text = std::string("{\"frame\":0,\"snapshot\":true}\n") + c.line + "\n";
        EXPECT_FALSE(SimScript::Parse(text, "run.jsonl", error)) << c.line;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << " gave: " << error;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(error.rfind("run.jsonl:2: ", 0), 0u) << error;
    }
}

TEST(SimScriptTest, AnOverlongLineIsRefusedAndLongNamesAreQuotedShort) {
    std::string error;
    // The JSON around the name takes 22 bytes, 20 before it and 2 after, so the line comes out at
    // exactly the limit. The assertion below guards that sum if the text is edited. The limit is
    // inclusive: this line must still be read.
    const std::string longest =
        "{\"frame\":1,\"press\":\"" + std::string(SimScript::kLongestLine - 22, 'p') + "\"}";
    ASSERT_EQ(longest.size(), SimScript::kLongestLine);
    EXPECT_TRUE(SimScript::Parse(longest + "\n", "run.jsonl", error)) << error.substr(0, 200);

    // The added space is harmless to JSON and brings the line to one byte over the limit, so
    // length alone is the reason for refusal. The leading newline shows that blank lines count in
    // the line number.
    EXPECT_FALSE(SimScript::Parse("\n" + longest + " \n", "run.jsonl", error));
    EXPECT_EQ(error, "run.jsonl:2: line longer than 65536 bytes");

    // 60000 letters stay below the line limit, so the line gets as far as the key lookup, whose
    // message must shorten the name.
    const std::string hugeKey = "{\"frame\":1,\"key\":\"" + std::string(60000, 'K') + "\"}\n";
    EXPECT_FALSE(SimScript::Parse(hugeKey, "run.jsonl", error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("unknown key \"KKK"), std::string::npos) << error;
}

TEST(SimScriptTest, LoadRefusesAFolderAndAMissingFile) {
    std::string error;
    EXPECT_FALSE(SimScript::Load(TWINTILT_SCENARIO_DIR, error));
    EXPECT_EQ(error, std::string(TWINTILT_SCENARIO_DIR) + ": is a folder, not a script");
    EXPECT_FALSE(SimScript::Load(std::string(TWINTILT_SCENARIO_DIR) + "/missing.jsonl", error));
    EXPECT_NE(error.find("missing.jsonl: cannot be read: No such file"), std::string::npos) << error;
    // Loading a real script from the same folder shows that the refusals above are not caused by a
    // wrong folder path.
    const auto script = SimScript::Load(std::string(TWINTILT_SCENARIO_DIR) + "/retry.jsonl", error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->steps.empty());
}

}  // namespace
}  // namespace twintilt
