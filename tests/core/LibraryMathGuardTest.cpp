// The simulation must call the engine's own transcendental functions (core/DetMath.h): the C
// library's differ in their last bits between the desktop and the browser, and a trace or a replay
// then drifts apart. This reads every source of src/ and names each call to them outside the folders
// that only draw or make sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace twintilt {
namespace {

namespace fs = std::filesystem;

// Folders (relative to src/) whose results never reach the simulation's state.
const char* const kAllowedFolders[] = {
    "backends/gles2",       // rendering
    "backends/procedural",  // sound synthesis and the procedural art's pixels
};

// Comments and the insides of string and character literals become spaces, so that neither a word
// in a comment nor a log message counts; line breaks stay for the line numbers.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    std::size_t i = 0;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k) {
            if (out[k] != '\n') out[k] = ' ';
        }
    };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            const std::size_t end = text.find('\n', i);
            blank(i, end);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (text.compare(i, 2, "R\"") == 0 &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            const std::size_t open = text.find('(', i);
            const std::string closing = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(closing, open);
            const std::size_t stop = end == std::string::npos ? text.size() : end + closing.size();
            blank(i + 1, stop - 1);
            i = stop;
        } else if (text[i] == '"' ||
                   (text[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // A quote after a hex digit is a digit separator (0xFF'FF), not a character literal.
            const char quote = text[i];
            std::size_t k = i + 1;
            while (k < text.size() && text[k] != quote && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// A call to a C library transcendental function, in its std::, global or unsuffixed, f and l forms,
// or one named as a function (std::sin passed along); a member or another namespace's function of the
// same name is not one.
const std::regex& LibraryCall() {
    static const std::regex pattern(
        R"((^|[^A-Za-z0-9_.>:])((std|)::|__builtin_)?)"
        R"((a?sinh?|a?cosh?|a?tanh?|atan2|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt|erfc?|[tl]gamma)[fl]?)"
        R"((\s*\(|(?=[^A-Za-z0-9_])))");
    return pattern;
}

struct Finding {
    std::string file;
    int line;
    std::string call;
};

std::vector<Finding> FindCalls(const std::string& name, const std::string& code) {
    std::vector<Finding> found;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), LibraryCall());
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const bool qualified = m[2].matched;
        const bool called = m[5].str().find('(') != std::string::npos;
        if (!qualified && !called) continue;  // a plain word, such as a variable named log
        const auto offset = static_cast<std::size_t>(m.position(0) + m[1].length());
        const int line =
            1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(offset), '\n'));
        found.push_back({name, line, m[2].str() + m[4].str()});
    }
    return found;
}

TEST(LibraryMathGuardTest, TheScannerFindsEveryFormOfACallAndNothingElse) {
    const std::string flagged[] = {
        "float a = std::sin(x);",     "y = cosf(t);",          "return ::atan2(y, x);",
        "z = std::pow (b, e);",       "v = __builtin_exp(x);", "std::transform(b, e, o, std::log);",
        "auto h = std::hypot(a, b);", "q = log10l(v);",        "w = exp2(x) + tanh(y);",
    };
    for (const std::string& line : flagged) EXPECT_FALSE(FindCalls("t", CodeOnly(line)).empty()) << line;
    const std::string clean[] = {
        "float a = detmath::Sin(x);",
        "engine.log(\"sin(x) failed\");",
        "// std::cos(angle) would differ",
        "/* pow(10, n) */ int x = 1;",
        "Log log;",
        "self->exp(3);",
        "float cosine = 0.5f, asinValue = expected;",
        "const char* s = R\"(std::sin(x))\";",
        "int mask = 0xFF'FF; int c = 'a'; float s = std::sqrt(v);",
    };
    for (const std::string& line : clean) EXPECT_TRUE(FindCalls("t", CodeOnly(line)).empty()) << line;
    const auto sites = FindCalls("t", CodeOnly("int a;\n/* one\ntwo */\nb = std::acos(c);\n"));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].line, 4);
    EXPECT_EQ(sites[0].call, "std::acos");
}

TEST(LibraryMathGuardTest, TheSimulationCallsNoLibraryTranscendentalFunction) {
    const fs::path sources = fs::path(TWINTILT_SOURCE_DIR) / "src";
    std::vector<Finding> findings;
    int scanned = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".in"))
            continue;
        const std::string relative = entry.path().lexically_relative(sources).generic_string();
        const bool allowed =
            std::any_of(std::begin(kAllowedFolders), std::end(kAllowedFolders),
                        [&](const char* folder) { return relative.starts_with(std::string(folder) + "/"); });
        if (allowed) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto found = FindCalls(relative, CodeOnly(text.str()));
        findings.insert(findings.end(), found.begin(), found.end());
        ++scanned;
    }
    // The walk itself must have seen the game, or an empty folder would pass.
    EXPECT_GT(scanned, 100);
    std::string report;
    for (const Finding& f : findings)
        report += "\n  src/" + f.file + ":" + std::to_string(f.line) + ": " + f.call;
    EXPECT_TRUE(findings.empty()) << "use core/DetMath.h instead of the C library's functions:" << report;
}

}  // namespace
}  // namespace twintilt
