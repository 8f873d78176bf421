/*
 * Holds the source tree to the README's table of which folder may include which. The first two
 * tests check the table reader and the edge check on small inputs; the last runs both over the
 * real README and every .h and .cpp file under src. A new include across folders therefore fails
 * here until the table lists it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IncludeEdges.h"

namespace twintilt::testing {
namespace {

// The path comes in as a macro from the build, so the test does not depend on the directory it is
// run from.
const std::filesystem::path kRoot = TWINTILT_SOURCE_DIR;

IncludeTable TableOf(const std::string& markdown) {
    std::istringstream in(markdown);
    return ReadIncludeTable(in);
}

TEST(IncludeEdges, TheTableIsReadFromItsOwnSectionOnly) {
    // Tables before and after the wanted section must be skipped, so neither other nor late may
    // turn up. The row with a dash still yields core, with an empty set, because a folder without
    // a row counts as unknown.
    const IncludeTable table = TableOf(
        "## Layout\n| folder | may include |\n|---|---|\n| `other` | `x` |\n"
        "### Who may include whom\n\n| folder | may include |\n|---|---|\n"
        "| `core` | — |\n| `flow` | `platform`, `core` |\n| `combat` | `flow/Vibration.h`, `core` |\n"
        "## Next\n| `late` | `x` |\n");
    EXPECT_EQ(table,
              (IncludeTable{
                  {"core", {}}, {"flow", {"platform", "core"}}, {"combat", {"flow/Vibration.h", "core"}}}));
}

TEST(IncludeEdges, OnlyListedEdgesPass) {
    const IncludeTable table{
        {"core", {}}, {"combat", {"core", "flow/Vibration.h"}}, {"backends/sdl", {"core"}}};
    struct Case {
        SourceIncludes source;
        bool passes;
    };
    // Folders are compared whole, so backends/sdl gets no right to backends/gles2. A header named
    // without a folder matches no entry, and web fails although it includes nothing.
    const std::vector<Case> cases{
        {{"combat/Gun.cpp", "combat", {"combat/Gun.h", "core/Vector2.h"}}, true},
        {{"combat/Gun.cpp", "combat", {"flow/Vibration.h"}}, true},
        {{"combat/Gun.cpp", "combat", {"flow/GameManager.h"}}, false},  // one header of flow, not all
        {{"combat/Gun.cpp", "combat", {"backends/sdl/SdlDevice.h"}}, false},
        {{"combat/Gun.cpp", "combat", {"BuildInfo.h"}}, false},
        {{"backends/sdl/Window.cpp", "backends/sdl", {"backends/sdl/Window.h"}}, true},
        {{"backends/sdl/Window.cpp", "backends/sdl", {"backends/gles2/GlRenderer.h"}}, false},
        {{"core/Math.h", "core", {"platform/Scene.h"}}, false},
        {{"web/Page.cpp", "web", {}}, false},  // a folder the table does not know
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(
            check.source.file + " including " +
            (check.source.includes.empty() ? std::string("nothing") : check.source.includes.front()));
        EXPECT_EQ(WrongIncludes(table, {check.source}).empty(), check.passes);
    }
}

// Every quoted include in src/ follows an edge of the README's table.
TEST(IncludeEdges, EverySourceIncludesOnlyWhatItsFolderMay) {
    std::ifstream readme(kRoot / "README.md");
    ASSERT_TRUE(readme) << "cannot read README.md";
    const IncludeTable table = ReadIncludeTable(readme);
    // Without this check, a renamed heading would give an empty table and a complaint about every
    // single file.
    ASSERT_TRUE(table.contains("platform")) << "README.md has no \"Who may include whom\" table";

    std::vector<SourceIncludes> sources;
    const std::filesystem::path src = kRoot / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            sources.push_back(ReadIncludes(entry.path(), src));
    }
    // Keeps the test from passing on an empty or wrong directory, where no file could break a
    // rule.
    ASSERT_GT(sources.size(), 100u);
    std::vector<std::string> wrong = WrongIncludes(table, sources);
    // Directory iteration has no fixed order, and sorting keeps the failure message the same from
    // run to run.
    std::sort(wrong.begin(), wrong.end());
    std::string list;
    for (const std::string& line : wrong) list += "\n  " + line;
    EXPECT_TRUE(wrong.empty()) << "includes the README's \"Who may include whom\" does not allow:" << list;
}

}  // namespace
}  // namespace twintilt::testing
