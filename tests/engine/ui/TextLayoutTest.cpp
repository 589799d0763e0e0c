/*
 * Lays out short strings in a fixed rectangle and checks the resulting runs: their text, place,
 * size and colour. Most layout tests use made-up metrics, so that positions can be worked out by
 * hand; the rest load a real font and compare widths loosely. A new run starts where a tag changes
 * the style or a new line begins, and y grows upwards, so later lines have smaller y values.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

// Every character is 10 units wide at size 10 (scaled with the size); lines are 1.2 × size apart.
struct FixedMetrics : engine::FontMetrics {
    // The length is counted in bytes, so the width rule holds for ASCII text such as these tests
    // use.
    float MeasureWidth(std::string_view text, float size) const override {
        return static_cast<float>(text.size()) * size;
    }
    float LineHeight(float size) const override { return size * 1.2f; }
};

// The other fields keep their defaults, which the tests rely on: centred text, rich text on and
// word wrap on.
engine::TextStyle Style(float size = 10.0f) {
    engine::TextStyle style;
    style.fontSize = size;
    return style;
}

const engine::Rect RECT{{0.0f, 0.0f}, {300.0f, 100.0f}};
constexpr const char* BUTTON_FORMAT = "<align=left><line-height=0>Sounds\n<align=right><line-height=0>On";

TEST(TextLayout, LeftAndRightPartsShareOneLineAtTheEdges) {
    const engine::Font font;
    ASSERT_FALSE(font.IsFallback()) << "DejaVu Sans must be installed (fonts-dejavu-core)";
    const auto layout = engine::LayoutText(BUTTON_FORMAT, Style(32.0f), RECT, font);
    ASSERT_EQ(layout.runs.size(), 2u);
    const auto& left = layout.runs[0];
    const auto& right = layout.runs[1];
    EXPECT_EQ(left.text, "Sounds");
    EXPECT_EQ(right.text, "On");
    EXPECT_FLOAT_EQ(left.topLeft.x, RECT.min.x);
    // A right-aligned run is placed by its measured width, so its right edge is checked instead of
    // its left.
    EXPECT_NEAR(right.topLeft.x + right.width, RECT.max.x, 1e-3);
    EXPECT_GT(right.width, 10.0f);
    EXPECT_FLOAT_EQ(left.topLeft.y, right.topLeft.y) << "line-height 0 puts the second line over the first";
    // One visual line, centred vertically: the text's top is half its height above the centre.
    EXPECT_NEAR(left.topLeft.y, RECT.Center().y + 16.0f, 1e-3);
}

TEST(TextLayout, AlignmentCentresAndLinesAdvance) {
    const FixedMetrics metrics;
    const auto layout = engine::LayoutText("ab\ncdef", Style(), RECT, metrics);
    ASSERT_EQ(layout.runs.size(), 2u);
    // The rectangle's centre is x 150. The line ab is 20 wide and starts at 150 - 10 = 140; cdef
    // is 40 wide and starts at 130.
    EXPECT_FLOAT_EQ(layout.runs[0].topLeft.x, 140.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].topLeft.x, 130.0f);
    EXPECT_FLOAT_EQ(layout.runs[0].topLeft.y - layout.runs[1].topLeft.y, 12.0f);
    // The height is one advance of 12 plus the last line's font size of 10, not two full line
    // heights.
    EXPECT_FLOAT_EQ(layout.size.y, 22.0f);
    EXPECT_EQ(layout.lineCount, 2);
}

TEST(TextLayout, TagsTakeEffect) {
    const FixedMetrics metrics;
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"<color=#FF0000>red</color> plain", {"red", " plain"}},
        {"<b>bold</b>", {"bold"}},
        {"a <unknown> b", {"a <unknown> b"}},
        {"1 < 2 > 0", {"1 < 2 > 0"}},
        {"<align=middle>x", {"<align=middle>x"}},
    };
    // Tags that are not known, and known tags with a value that is not accepted, stay in the text
    // as written, as does a bare < or >.
    for (const auto& c : cases) {
        const auto layout = engine::LayoutText(c.text, Style(), RECT, metrics);
        std::vector<std::string> runs;
        for (const auto& r : layout.runs) {
            runs.push_back(r.text);
        }
        EXPECT_EQ(runs, c.runs) << c.text;
    }
    // The last two of the eight hex digits are alpha: 80 is 128, so 128 / 255. After the closing
    // tag the colour returns to the style's white.
    const auto coloured = engine::LayoutText("<color=#FF000080>r</color>w", Style(), RECT, metrics);
    ASSERT_EQ(coloured.runs.size(), 2u);
    EXPECT_EQ(coloured.runs[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(coloured.runs[1].color, glm::vec4(1.0f));
    EXPECT_EQ(engine::StripRichText(BUTTON_FORMAT), "Sounds\nOn");
}

TEST(TextLayout, RichTextOffShowsTagsAsText) {
    const FixedMetrics metrics;
    auto style = Style();
    style.richText = false;
    const auto layout = engine::LayoutText("<b>x</b>", style, RECT, metrics);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, "<b>x</b>");
}

TEST(TextLayout, WrapsBetweenWordsAtTheWidth) {
    const FixedMetrics metrics;
    const engine::Rect narrow{{0, 0}, {80, 100}};
    auto style = Style();
    style.alignment = engine::TextAlign::Left;
    const auto layout = engine::LayoutText("aaaa bbbb cc", style, narrow, metrics);
    ASSERT_EQ(layout.lineCount, 2);
    // The line holds 80 / 10 = 8 characters. The text aaaa bbbb needs 9, so it breaks there and
    // the space is dropped; bbbb cc needs 7 and fits.
    EXPECT_EQ(layout.runs[0].text, "aaaa");
    EXPECT_EQ(layout.runs[1].text, "bbbb cc");
    style.wordWrap = false;
    EXPECT_EQ(engine::LayoutText("aaaa bbbb cc", style, narrow, metrics).lineCount, 1);
}

TEST(TextLayout, SizeTagAndLineHeightUnits) {
    const FixedMetrics metrics;
    const auto sized = engine::LayoutText("a<size=200%>b</size>c", Style(), RECT, metrics);
    ASSERT_EQ(sized.runs.size(), 3u);
    EXPECT_FLOAT_EQ(sized.runs[1].size, 20.0f);
    EXPECT_FLOAT_EQ(sized.runs[1].width, 20.0f);
    const auto half = engine::LayoutText("<line-height=50%>a\nb", Style(), RECT, metrics);
    ASSERT_EQ(half.runs.size(), 2u);
    // The percentage is taken of the natural line height, 50 % of 12, and not of the font size,
    // which would give 5.
    EXPECT_FLOAT_EQ(half.runs[0].topLeft.y - half.runs[1].topLeft.y, 6.0f);
}

TEST(TextLayout, FontMeasuresProportionallyToSize) {
    const engine::Font font;
    const float small = font.MeasureWidth("Rubble Drop", 20.0f);
    const float big = font.MeasureWidth("Rubble Drop", 60.0f);
    EXPECT_GT(small, 50.0f);
    // Three times the size should give three times the width; the tolerance leaves room for small
    // differences in a real font.
    EXPECT_NEAR(big, small * 3.0f, 0.5f);
    EXPECT_GT(font.MeasureWidth("WW", 20.0f), font.MeasureWidth("ii", 20.0f));
    EXPECT_EQ(font.MeasureWidth("", 20.0f), 0.0f);
}

} // namespace
