#include <gtest/gtest.h>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/StrokeFont.h"
#include "procedural/ImageMetrics.h"

namespace twintilt {
namespace {

Image Render(std::string_view text) {
    Canvas canvas(64, 64, 8.0f);
    canvas.Draw(StrokeFont::Text(text, {0, 0}, 5.0f), Style::Neon(Color::White(), 0.5f, 0.0f));
    return canvas.ToImage();
}

TEST(StrokeFont, HasEveryCapitalDigitAndCommonPunctuation) {
    for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz0123456789.,:;!?-+=/'\"%()<> ")) {
        EXPECT_TRUE(StrokeFont::HasGlyph(c)) << c;
    }
    EXPECT_FALSE(StrokeFont::HasGlyph('\x7f'));
}

TEST(StrokeFont, GlyphsThatReadDifferentlyLookDifferent) {
    // Pairs a sloppy font confuses; each must differ in a good part of its strokes.
    const std::pair<char, char> pairs[] = {{'0', 'O'}, {'1', 'I'}, {'5', 'S'},
                                           {'8', 'B'}, {'2', 'Z'}, {'6', 'G'}};
    for (const auto& [a, b] : pairs) {
        EXPECT_GT(testing::DifferentShare(Render(std::string(1, a)), Render(std::string(1, b))), 0.02)
            << a << b;
    }
}

TEST(StrokeFont, UnknownCharactersDrawAsQuestionMarks) {
    EXPECT_EQ(Render("\x7f"), Render("?"));
    EXPECT_EQ(Render("a"), Render("A"));
}

TEST(StrokeFont, MeasuresLinesAndAlignsThem) {
    // Four glyph widths plus three gaps at cap height 6 (one grid unit each).
    EXPECT_FLOAT_EQ(StrokeFont::Measure("ABCD", 6.0f).x, 4 * 4 + 3 * 2);
    EXPECT_FLOAT_EQ(StrokeFont::Measure("AB\nABCD", 6.0f).x, 22.0f);
    EXPECT_FLOAT_EQ(StrokeFont::Measure("AB\nAB", 6.0f).y, 16.0f);
    const Path left = StrokeFont::Text("I", {0, 0}, 6.0f, TextAlign::Left);
    const Path right = StrokeFont::Text("I", {0, 0}, 6.0f, TextAlign::Right);
    EXPECT_FLOAT_EQ(left.subpaths.front().points.front().x, 1.0f);    // the 'I' bar starts one unit in
    EXPECT_FLOAT_EQ(right.subpaths.front().points.front().x, -3.0f);  // and ends at the anchor
    EXPECT_FLOAT_EQ(left.subpaths.front().points.front().y, 3.0f);    // top of a line centred on the anchor
}

}  // namespace
}  // namespace twintilt
