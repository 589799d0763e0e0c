#pragma once
// Laying text out in a rectangle: rich-text tags, line breaks, word wrap, alignment. Pure layout,
// used by the painter to draw and by tests headless; widths come from FontMetrics.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of UTF-8 text at `size` canvas units.
    [[nodiscard]] virtual float MeasureWidth(std::string_view text, float size) const = 0;
    // Baseline-to-baseline distance at `size` (about 1.16 × size for DejaVu Sans).
    [[nodiscard]] virtual float LineHeight(float size) const = 0;
};

// A piece of text in one style on one line. `topLeft` is in the same units and frame as the
// rectangle given to LayoutText (y up, so the run covers topLeft.y - height .. topLeft.y).
struct TextRun {
    std::string text;
    glm::vec2 topLeft{0.0f};
    float width = 0.0f;
    float size = 0.0f;
    glm::vec4 color{1.0f};
    int line = 0;
};

struct TextStyle {
    float fontSize = 32.0f;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool richText = true;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 color{1.0f};

    [[nodiscard]] static TextStyle Of(const Text& text);
};

struct TextLayout {
    std::vector<TextRun> runs;
    int lineCount = 0;
    glm::vec2 size{0.0f}; // widest line, and the height from the first line's top to the last's bottom
};

[[nodiscard]] TextLayout LayoutText(std::string_view text, const TextStyle& style, const Rect& rect,
                                    const FontMetrics& metrics);

// The text without its rich-text tags (what a reader sees).
[[nodiscard]] std::string StripRichText(std::string_view text);

} // namespace engine
