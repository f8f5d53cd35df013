// Text: a UTF-8 label drawn in its rect by the backend (DejaVu Sans on SDL2_ttf): size in reference
// pixels, colour, alignment of the block in the rect, and wrapping at the rect's width (off: one line
// per '\n', running past the rect). Unlike images, texts do not catch the pointer by default, so a label
// never blocks the control or the board beneath it.
// Depends on Graphic.h.
#pragma once

#include <string>

#include "platform/core/ui/Graphic.h"

namespace Platform {

// Where a text block sits in its rect: rows of three, upper to lower, each left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label of the canvas.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    // The shown string (UTF-8). Named GetText because C++ reserves Text() for the constructor.
    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Glyph height in reference pixels; clamped to 1 or more.
    [[nodiscard]] int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    [[nodiscard]] bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    [[nodiscard]] TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    [[nodiscard]] bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    // Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) placement.
    [[nodiscard]] float HorizontalAlignment() const;
    [[nodiscard]] float VerticalAlignment() const;

private:
    std::string _text;
    int _fontSize = 48;  // reference pixels
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
};

}  // namespace Platform
