// Text laid out by the program with the browser measuring it: characters
// placed on whole pixels (as the desktop's text engine places glyphs),
// lines split at '\n', wrapped inside a box width (between words, and
// between any two Chinese characters; a lone character on a line is
// avoided by breaking more evenly), aligned, and placed one line height
// apart. The renderer draws these lines and the text measurer reports their
// ink box, so measured bounds and drawn glyphs agree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stage/Leaves.h"

namespace tally::web {

// Characters drawn at once from a pen position.
struct TextRun {
    std::string text;
    double x = 0;
};

struct TextLine {
    std::string text;
    double x = 0;         // pen position of the line's start
    double baseline = 0;  // from the field's top
    std::vector<TextRun> runs;
};

struct LaidOutText {
    std::string font;  // CSS font of the style
    std::vector<TextLine> lines;
    stage::Rect ink;  // ink box in the field's coordinates
};

// The CSS font for a text style ("bold 24px \"Noto Sans CJK SC\"").
std::string cssFont(const stage::TextStyle& style);

LaidOutText layoutText(const std::string& text, const stage::TextStyle& style, double boxWidth);

class BrowserTextMeasurer : public stage::TextMeasurer {
public:
    stage::Rect measure(const std::string& text, const stage::TextStyle& style) const override;
};

// Installs a BrowserTextMeasurer as the stage's text measurer.
void installTextMeasurer();

}  // namespace tally::web
