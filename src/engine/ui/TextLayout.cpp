/*
 * Turns a string with optional tags into positioned runs of text. Parser cuts it at newlines into
 * logical lines of styled pieces, Wrap breaks those into visual lines and measures them, and
 * LayoutText adds up the heights, finds the top of the block and places the runs downwards.
 * StripRichText uses the parser alone, so it agrees with the layout on what counts as a tag.
 * Nothing is kept between calls.
 */
#include "engine/ui/TextLayout.h"
#include "engine/util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

// Percent and Em are resolved by whoever uses the amount: a size takes both from the label's font
// size, while a line height takes Percent from the line's normal height.
enum class Unit { Absolute, Percent, Em };

// Kept with its unit because a line height in percent depends on the largest size in the line,
// which is known only after wrapping.
struct Amount {
    float value = 0.0f;
    Unit unit = Unit::Absolute;
};

// Equality decides whether neighbouring text is joined into one piece, so a new field here also
// splits pieces where it differs.
struct PieceStyle {
    glm::vec4 color{1.0f};
    float size = 0.0f;
    bool operator==(const PieceStyle&) const = default;
};

struct Piece {
    std::string text;
    PieceStyle style;
};

// An empty lineHeight means the font's normal distance.
struct Line {
    std::vector<Piece> pieces;
    TextAlign align = TextAlign::Center;
    std::optional<Amount> lineHeight;
};

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// of UTF-8 text can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The number must fill the whole string: "+12" gives 12, while "12x" gives nothing because ptr
// stops before the end.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0.0f;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = engine::FromChars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// "150%" gives 150 Percent, "1.5em" gives 1.5 Em, and "20px" and "20" both give 20 Absolute. The
// suffixes are matched in lower case only.
std::optional<Amount> ParseAmount(std::string_view s) {
    Amount amount;
    if (s.ends_with('%')) {
        amount.unit = Unit::Percent;
        s.remove_suffix(1);
    } else if (s.ends_with("em")) {
        amount.unit = Unit::Em;
        s.remove_suffix(2);
    } else if (s.ends_with("px")) {
        s.remove_suffix(2);
    }
    const auto value = ParseFloat(s);
    if (!value) {
        return std::nullopt;
    }
    amount.value = *value;
    return amount;
}

// Takes a name or a hex value in either case, with or without a matching pair of quotes. Anything
// else gives nullopt, which makes the caller show the tag as text.
std::optional<glm::vec4> ParseColor(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    const std::string name = Lower(s);
    static constexpr std::pair<const char*, glm::vec4> NAMED[] = {
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}},  {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},   {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
        {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},   {"gray", {0.5f, 0.5f, 0.5f, 1.0f}}};
    for (const auto& [n, c] : NAMED) {
        if (name == n) {
            return c;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    std::string hex = name.substr(1);
    // The short forms double their digits: "#f80" becomes ff8800, that is 1, 0.53, 0.
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        for (char c : hex) {
            wide += {c, c};
        }
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Starting from 1 leaves alpha opaque when only six digits are given.
    glm::vec4 color{1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
        // Both digits must be consumed; for "1g" from_chars succeeds but stops after the 1, and
        // only the pointer check rejects it.
        if (ec != std::errc() || ptr != hex.data() + 2 * i + 2) {
            return std::nullopt;
        }
        color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

// Splits text into logical lines of styled pieces, applying the tags.
class Parser {
public:
    // The colour and size stacks start with the label's own values, which closing tags never pop,
    // so back() is valid throughout. The style is held by reference and must outlive the parser.
    Parser(const TextStyle& style) : _style(style), _align(style.alignment) {
        _colors.push_back(style.color);
        _sizes.push_back(style.fontSize);
        _lines.emplace_back();
        _lines.back().align = _align;
    }

    // Good for one call per parser, since the collected lines are moved out at the end. There is
    // at least one line in the result, and text ending in a newline yields an empty last one.
    std::vector<Line> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                EndLine();
                ++i;
                continue;
            }
            if (c == '<' && _style.richText) {
                const auto close = text.find('>', i + 1);
                // When the tag is refused, only the '<' is appended and scanning goes on at the
                // next character. In "<<b>" the first try sees the name "<b" and fails, so one '<'
                // is shown and the real tag after it still works.
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Dropped so that "\r\n" counts as a single break.
            if (c == '\r') {
                ++i;
                continue;
            }
            Append(c);
            ++i;
        }
        Line& last = _lines.back();
        // The last line has no newline to close it, so it gets the same finish as in EndLine,
        // without a new line being opened.
        if (!_visibleOnLine) {
            last.align = _align;
        }
        last.lineHeight = _lineHeight;
        return std::move(_lines);
    }

private:
    // The first character, even a space, fixes the line's alignment; a later align tag waits for
    // the next line. A new piece starts only when the style changes, so the bytes of one UTF-8
    // character stay together.
    void Append(char c) {
        Line& line = _lines.back();
        if (!_visibleOnLine) {
            line.align = _align;
            _visibleOnLine = true;
        }
        const PieceStyle style{_colors.back(), _sizes.back()};
        if (line.pieces.empty() || !(line.pieces.back().style == style)) {
            line.pieces.push_back({{}, style});
        }
        line.pieces.back().text += c;
    }

    // The line height stored is the one in force at the end of the line, so a tag in the middle of
    // a line already sets the distance below it. The new line inherits the current alignment.
    void EndLine() {
        Line& line = _lines.back();
        if (!_visibleOnLine) {
            line.align = _align;
        }
        line.lineHeight = _lineHeight;
        _lines.emplace_back();
        _lines.back().align = _align;
        _visibleOnLine = false;
    }

    // Returns false for tags to be shown as text. Values are parsed before any state changes, so a
    // refused tag has no effect on what follows.
    bool ApplyTag(std::string_view tag) {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) {
            tag.remove_prefix(1);
        }
        const auto eq = tag.find('=');
        const std::string name = Lower(tag.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        // Swallowed without effect, opening or closing, but "<b=1>" has a value and is shown as
        // text.
        if (name == "b" || name == "i" || name == "u" || name == "s") {
            return eq == std::string_view::npos;
        }
        if (name == "align") {
            if (closing) {
                // Alignment has no stack, unlike colour and size: closing returns to the label's
                // own setting, not to the one before the tag.
                _align = _style.alignment;
                return true;
            }
            const std::string v = Lower(value);
            if (v == "left") {
                _align = TextAlign::Left;
            } else if (v == "right") {
                _align = TextAlign::Right;
            } else if (v == "center") {
                _align = TextAlign::Center;
            } else {
                return false;
            }
            if (!_visibleOnLine) {
                _lines.back().align = _align;
            }
            return true;
        }
        if (name == "line-height") {
            if (closing) {
                _lineHeight.reset();
                return true;
            }
            const auto amount = ParseAmount(value);
            if (!amount) {
                return false;
            }
            _lineHeight = amount;
            return true;
        }
        if (name == "color") {
            if (closing) {
                // The bottom entry belongs to the label. A surplus closing tag is swallowed but
                // removes nothing.
                if (_colors.size() > 1) {
                    _colors.pop_back();
                }
                return true;
            }
            auto color = ParseColor(value);
            if (!color) {
                return false;
            }
            color->a *= _style.color.a; // fading the label fades its coloured parts too
            _colors.push_back(*color);
            return true;
        }
        if (name == "size") {
            if (closing) {
                if (_sizes.size() > 1) {
                    _sizes.pop_back();
                }
                return true;
            }
            const auto amount = ParseAmount(value);
            if (!amount) {
                return false;
            }
            // Relative sizes refer to the label's font size, not the enclosing tag's. With a font
            // size of 32, "50%" gives 16 even inside a size of 64.
            float size = amount->value;
            if (amount->unit == Unit::Percent) {
                size = _style.fontSize * amount->value / 100.0f;
            } else if (amount->unit == Unit::Em) {
                size = _style.fontSize * amount->value;
            }
            _sizes.push_back(std::max(size, 0.0f));
            return true;
        }
        return false;
    }

    const TextStyle& _style;
    TextAlign _align;
    std::optional<Amount> _lineHeight;
    std::vector<glm::vec4> _colors;
    std::vector<float> _sizes;
    std::vector<Line> _lines;
    // False until the line has its first character; while it is false, align tags still apply to
    // the current line.
    bool _visibleOnLine = false;
};

// widths runs parallel to pieces, and width is their sum. size is the largest piece size, while
// advance is the distance down to the top of the next line.
struct VisualLine {
    std::vector<Piece> pieces;
    std::vector<float> widths;
    float width = 0.0f;
    float size = 0.0f;
    TextAlign align = TextAlign::Center;
    float advance = 0.0f;
};

// Breaks a logical line at spaces where it would pass maxWidth.
std::vector<VisualLine> Wrap(const Line& line, const TextStyle& style, float maxWidth,
                             const FontMetrics& metrics) {
    // Starting with one line means a blank logical line still yields a visual line and takes up
    // height.
    std::vector<VisualLine> out(1);
    out.back().align = line.align;
    // Joins text to the last piece when the style matches and measures the joined string afresh,
    // as its width need not equal the sum of its words' widths.
    auto add = [&](const std::string& text, const PieceStyle& pieceStyle, float width) {
        VisualLine& v = out.back();
        if (!v.pieces.empty() && v.pieces.back().style == pieceStyle) {
            v.pieces.back().text += text;
            v.widths.back() = metrics.MeasureWidth(v.pieces.back().text, pieceStyle.size);
        } else {
            v.pieces.push_back({text, pieceStyle});
            v.widths.push_back(width);
        }
        v.width = 0.0f;
        for (float w : v.widths) {
            v.width += w;
        }
    };
    for (const auto& piece : line.pieces) {
        if (!style.wordWrap || maxWidth <= 0.0f) {
            add(piece.text, piece.style, metrics.MeasureWidth(piece.text, piece.style.size));
            continue;
        }
        // A word carries the one space after it, so "a  b" is cut into "a ", " " and "b". Words
        // are cut within a piece, so a change of style inside a word is also a place where the
        // line may break.
        std::size_t start = 0;
        while (start < piece.text.size()) {
            auto space = piece.text.find(' ', start);
            const std::size_t end = space == std::string::npos ? piece.text.size() : space + 1;
            const std::string word = piece.text.substr(start, end - start);
            std::string_view visible(word);
            while (visible.ends_with(' ')) {
                visible.remove_suffix(1);
            }
            const float wordWidth = metrics.MeasureWidth(word, piece.style.size);
            const float visibleWidth = metrics.MeasureWidth(visible, piece.style.size);
            // Only the visible part has to fit. With maxWidth 100 and 60 used, a word of 38, or 44
            // with its space, stays because 98 fits. A word too wide for an empty line is placed
            // whole and overflows, which also keeps empty lines from being broken off without end.
            if (!out.back().pieces.empty() && out.back().width + visibleWidth > maxWidth) {
                // Drop the trailing space of the broken line from its width.
                VisualLine& done = out.back();
                auto& lastText = done.pieces.back().text;
                while (lastText.ends_with(' ')) {
                    lastText.pop_back();
                }
                done.widths.back() = metrics.MeasureWidth(lastText, done.pieces.back().style.size);
                done.width = 0.0f;
                for (float w : done.widths) {
                    done.width += w;
                }
                out.emplace_back();
                out.back().align = line.align;
            }
            add(word, piece.style, wordWidth);
            start = end;
        }
    }
    for (auto& v : out) {
        v.size = 0.0f;
        for (const auto& p : v.pieces) {
            v.size = std::max(v.size, p.style.size);
        }
        // Without pieces there is no size to take, so a blank line is as tall as the label's own
        // font.
        if (v.pieces.empty()) {
            v.size = style.fontSize;
        }
        // lineSpacing affects the normal distance and percentages of it, but not Em or absolute
        // heights: with a font size of 32, "1.5em" is 48 whatever the spacing.
        const float normal = metrics.LineHeight(v.size) * style.lineSpacing;
        v.advance = normal;
        if (line.lineHeight) {
            const Amount& a = *line.lineHeight;
            v.advance = a.unit == Unit::Percent ? normal * a.value / 100.0f
                        : a.unit == Unit::Em    ? style.fontSize * a.value
                                                : a.value;
        }
    }
    return out;
}

} // namespace

TextStyle TextStyle::Of(const Text& text) {
    TextStyle style;
    style.fontSize = text.fontSize;
    style.alignment = text.alignment;
    style.verticalAlignment = text.verticalAlignment;
    style.richText = text.richText;
    style.wordWrap = text.wordWrap;
    style.lineSpacing = text.lineSpacing;
    style.color = text.GetColor();
    return style;
}

TextLayout LayoutText(std::string_view text, const TextStyle& style, const Rect& rect,
                      const FontMetrics& metrics) {
    TextLayout layout;
    // The parser would give one blank line for an empty string, so this return is what makes the
    // line count 0.
    if (text.empty()) {
        return layout;
    }
    const std::vector<Line> lines = Parser(style).Run(text);
    std::vector<VisualLine> visual;
    for (const auto& line : lines) {
        auto wrapped = Wrap(line, style, rect.Width(), metrics);
        visual.insert(visual.end(), std::make_move_iterator(wrapped.begin()),
                      std::make_move_iterator(wrapped.end()));
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        // The last line adds its size instead of its advance, as nothing follows it: three lines
        // of size 32 and advance 40 make 40 + 40 + 32 = 112.
        total += i + 1 < visual.size() ? visual[i].advance : visual[i].size;
        layout.size.x = std::max(layout.size.x, visual[i].width);
    }
    // Negative line heights can pull the sum below zero.
    total = std::max(total, 0.0f);
    layout.size.y = total;
    layout.lineCount = static_cast<int>(visual.size());

    // y points up, so top is the upper edge of the block. With Middle, a centre at y 100 and a
    // total of 112 start the text at 156; a block taller than the rectangle sticks out equally
    // above and below.
    float top = rect.max.y;
    if (style.verticalAlignment == TextVerticalAlign::Middle) {
        top = rect.Center().y + total * 0.5f;
    } else if (style.verticalAlignment == TextVerticalAlign::Bottom) {
        top = rect.min.y + total;
    }
    for (std::size_t i = 0; i < visual.size(); ++i) {
        const VisualLine& v = visual[i];
        float x = rect.min.x;
        if (v.align == TextAlign::Center) {
            x = rect.Center().x - v.width * 0.5f;
        } else if (v.align == TextAlign::Right) {
            x = rect.max.x - v.width;
        }
        // x moves right by the measured widths, so the runs of a line adjoin. A piece of size 20
        // in a line of size 40 starts (40 - 20) * 0.8 = 16 units lower.
        for (std::size_t p = 0; p < v.pieces.size(); ++p) {
            const Piece& piece = v.pieces[p];
            TextRun run;
            run.text = piece.text;
            // Smaller pieces sit on the line's baseline (about 0.8 of the size below the top).
            run.topLeft = {x, top - (v.size - piece.style.size) * 0.8f};
            run.width = v.widths[p];
            run.size = piece.style.size;
            run.color = piece.style.color;
            run.line = static_cast<int>(i);
            x += run.width;
            layout.runs.push_back(std::move(run));
        }
        top -= v.advance;
    }
    return layout;
}

// Uses a default style, so tags are removed even if the label itself has rich text off. Unknown
// tags stay, carriage returns go, and the newlines between logical lines are put back.
std::string StripRichText(std::string_view text) {
    TextStyle style;
    style.wordWrap = false;
    const std::vector<Line> lines = Parser(style).Run(text);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        for (const auto& piece : lines[i].pieces) {
            out += piece.text;
        }
    }
    return out;
}

} // namespace engine
