// Text: a UTF-8 label drawn in its rect by the backend (DejaVu Sans on SDL2_ttf): size in reference
// pixels, colour, alignment of the block in the rect, and wrapping at the rect's width (off: one line
// per '\n'). Best fit (on by default) shrinks the drawn size, never below its minimum, until the text fits
// its rect, so a translation longer than the English one still fits its button: a rect too low for two
// lines at the full size holds a single-line label, which never wraps; a taller one wraps and shrinks
// until the whole block fits. Without best fit a text keeps its size and may run past the rect. Unlike
// images, texts do not catch the pointer by default, so a label never blocks the control or the board
// beneath it.
// Depends on Graphic.h.
#pragma once

#include <string>
#include <vector>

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
    static constexpr int DefaultMinFontSize = 14;  // reference pixels: still legible on a phone

    Text() : Graphic(false) {}

    // The shown string (UTF-8). Named GetText because C++ reserves Text() for the constructor.
    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Strings this text will be given later (a popup's messages): the renderer fits and draws them while
    // the scene loads, so the frame that sets one does not search for its size. Nothing is shown.
    void SetExpectedTexts(std::vector<std::string> texts) { _expected = std::move(texts); }
    [[nodiscard]] const std::vector<std::string>& ExpectedTexts() const { return _expected; }
    // Glyph height in reference pixels; clamped to 1 or more.
    [[nodiscard]] int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    [[nodiscard]] bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    [[nodiscard]] TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    [[nodiscard]] bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    // Shrink-to-fit: drawn at the largest size from minSize to maxSize (the font size) that fits the rect.
    void SetBestFit(int minSize, int maxSize);
    void SetBestFit(bool enabled) { _bestFit = enabled; }
    [[nodiscard]] bool BestFit() const { return _bestFit; }
    // The smallest size best fit may choose, in reference pixels (never above the font size).
    [[nodiscard]] int MinFontSize() const { return _minFontSize < _fontSize ? _minFontSize : _fontSize; }

    // Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) placement.
    [[nodiscard]] float HorizontalAlignment() const;
    [[nodiscard]] float VerticalAlignment() const;

private:
    std::string _text;
    std::vector<std::string> _expected;
    int _fontSize = 48;  // reference pixels
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _bestFit = true;
    int _minFontSize = DefaultMinFontSize;
};

}  // namespace Platform
