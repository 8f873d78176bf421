/*
 * Turns text into pen strokes on a Path. Each character is looked up in a constant table of grid
 * points, scaled so that a capital is `capHeight` tall, and added as moves and lines. Text is a
 * wrapper round AppendText, which places the block and its lines with Measure and hands the
 * characters one by one to AppendGlyph. The table is the only shared data and never changes, so
 * calls may come in any order.
 */
#include "backends/procedural/StrokeFont.h"

#include <algorithm>

namespace twintilt {

namespace {

// Strokes as runs of grid points "xy" (x 0..4, y 0..6, y up), strokes separated by spaces.
struct GlyphDef {
    char c;
    const char* strokes;
};

// "060040" under 'L' runs (0,6), (0,0), (4,0): down, then right. A point given twice, as in
// "2020", is a stroke of no length that stands for a dot. Each run needs an even number of digits,
// and the '?' entry must stay, since AppendGlyph falls back on it unchecked.
constexpr GlyphDef kGlyphs[] = {
    {'A', "0004264440 0242"},
    {'B', "00063645443303 3342413000"},
    {'C', "461605010140"},
    {'D', "00063645413000"},
    {'E', "46060040 0333"},
    {'F', "460600 0333"},
    {'G', "45361605010130414323"},
    {'H', "0006 4046 0343"},
    {'I', "1636 2620 1030"},
    {'J', "464130100102"},
    {'K', "0006 4602 1340"},
    {'L', "060040"},
    {'M', "0006234640"},
    {'N', "00064046"},
    {'O', "100105163645413010"},
    {'P', "00063645443303"},
    {'Q', "100105163645413010 2240"},
    {'R', "00063645443303 2340"},
    {'S', "453616050413334241301001"},
    {'T', "0646 2620"},
    {'U', "060110304146"},
    {'V', "062046"},
    {'W', "0610233046"},
    {'X', "0046 0640"},
    {'Y', "062346 2320"},
    {'Z', "06460040"},
    {'0', "100105163645413010 1135"},
    {'1', "152620 1030"},
    {'2', "05163645440040"},
    {'3', "0516364544334241301001 1333"},
    {'4', "30360242"},
    {'5', "4606033342413000"},
    {'6', "4536160501103041423303"},
    {'7', "064610"},
    {'8', "13040516364544331302011030414233"},
    {'9', "0110304145361605041343"},
    {'.', "2020"},
    {',', "2110"},
    {':', "2121 2424"},
    {';', "2110 2424"},
    {'!', "2622 2020"},
    {'?', "05163645442322 2020"},
    {'-', "1333"},
    {'+', "1333 2224"},
    {'=', "0242 0444"},
    {'*', "2125 0343 1135 1531"},
    {'/', "0046"},
    {'\\', "0640"},
    {'\'', "2624"},
    {'"', "1615 3635"},
    {'%', "0606 4040 0046"},
    {'(', "36252130"},
    {')', "16252110"},
    {'[', "36161030"},
    {']', "16363010"},
    {'<', "460340"},
    {'>', "064300"},
    {'_', "0040"},
    {'#', "1016 3036 0242 0444"},
    {'&', "40051626150141203013"},
    {'@', "4232222443 43413010010516364544"},
    {'$', "4536160504133342413010 2620"},
    {'^', "042644"},
    {'|', "2620"},
    {'~', "0314243544"},
    {'`', "1625"},
    {'{', "3625231221 2130"},
    {'}', "1625433221 2110"},
};

// Folds only a to z, without the locale, then scans the table. Null means no entry, which includes
// the space.
const GlyphDef* Find(char c) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (const GlyphDef& glyph : kGlyphs) {
        if (glyph.c == upper) return &glyph;
    }
    return nullptr;
}

int LineCount(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool StrokeFont::HasGlyph(char c) { return c == ' ' || Find(c) != nullptr; }

void StrokeFont::AppendGlyph(char c, Vector2 origin, float capHeight, Path& out) {
    if (c == ' ') return;
    const GlyphDef* glyph = Find(c);
    if (!glyph) glyph = Find('?');
    const float unit = capHeight / kCapHeight;
    bool startStroke = true;
    // Digits are taken in pairs, so a run with an odd count would carry the pointer past the end
    // of the string. A space only makes the next point a MoveTo, which lifts the pen.
    for (const char* p = glyph->strokes; *p != '\0';) {
        if (*p == ' ') {
            startStroke = true;
            ++p;
            continue;
        }
        const Vector2 point =
            origin + Vector2{static_cast<float>(p[0] - '0'), static_cast<float>(p[1] - '0')} * unit;
        if (startStroke) {
            out.MoveTo(point);
        } else {
            out.LineTo(point);
        }
        startStroke = false;
        p += 2;
    }
}

Vector2 StrokeFont::Measure(std::string_view text, float capHeight) {
    const float unit = capHeight / kCapHeight;
    std::size_t widest = 0;
    std::size_t start = 0;
    // `<=` gives empty text one pass and counts the empty line after a final '\n'. On the last
    // line `end` is the text's size, so `start` moves past it and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, end - start);
        start = end + 1;
    }
    // The last glyph adds its own width, not a full advance: three characters at cap height 6
    // measure 2 * 6 + 4 = 16. The test for 0 keeps `widest - 1` from wrapping round.
    const float width = widest == 0 ? 0.0f : (static_cast<float>(widest - 1) * kAdvance + kGlyphWidth) * unit;
    const float height = (static_cast<float>(LineCount(text) - 1) * kLineAdvance + kCapHeight) * unit;
    return {width, height};
}

void StrokeFont::AppendText(std::string_view text, Vector2 anchor, float capHeight, TextAlign align,
                            Path& out) {
    const float unit = capHeight / kCapHeight;
    const float blockHeight = Measure(text, capHeight).y;
    // The first baseline lies one capital below the block's top. Two lines at cap height 6 make a
    // block 16 tall, with baselines at +2 and -8 from the anchor.
    float baseline = anchor.y + blockHeight * 0.5f - capHeight;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const float lineWidth = Measure(line, capHeight).x;
        float x = anchor.x;
        if (align == TextAlign::Center) x -= lineWidth * 0.5f;
        if (align == TextAlign::Right) x -= lineWidth;
        for (const char c : line) {
            AppendGlyph(c, {x, baseline}, capHeight, out);
            x += kAdvance * unit;
        }
        baseline -= kLineAdvance * unit;
        start = end + 1;
    }
}

Path StrokeFont::Text(std::string_view text, Vector2 anchor, float capHeight, TextAlign align) {
    Path path;
    AppendText(text, anchor, capHeight, align, path);
    return path;
}

}  // namespace twintilt
