#pragma once
// A text label in DejaVu Sans at any size. With rich text on, these tags are understood:
//   <align=left|center|right>   alignment of the line it starts (and the lines after it)
//   <line-height=N>             distance to the next line: N units, N% or Nem of the normal one;
//                               0 draws the next line over this one; </line-height> restores
//   <color=#RRGGBB[AA]>, <color=red|...>, </color>    <size=N|N%>, </size>    <b>, <i>, <u> (ignored)
// Other text in angle brackets is shown as it is. Labels do not take presses unless asked.

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string text) : _text(std::move(text)) { raycastTarget = false; }

    float fontSize = 32.0f; // canvas units
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool richText = true;
    bool wordWrap = true;     // break between words at the rectangle's width
    float lineSpacing = 1.0f; // multiplies the font's line height

    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

} // namespace engine
