#include "web/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "web/JsBridge.h"

namespace tally::web {
namespace {

// Metrics asked of the browser once for each text and font.
const js::TextMetrics& metrics(const std::string& text, const std::string& font) {
    static std::map<std::pair<std::string, std::string>, js::TextMetrics> cache;
    auto key = std::make_pair(text, font);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 20000) cache.clear();
        it = cache.emplace(std::move(key), js::measureText(text, font)).first;
    }
    return it->second;
}

// Length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

char32_t decode(const std::string& s, std::size_t at, std::size_t len) {
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[at + i])); };
    if (at + len > s.size()) return 0xFFFD;
    switch (len) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Chinese characters and the full-width forms: a line may break before any.
bool breaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// Punctuation that never starts a line: it stays with what it follows.
bool closesUnit(char32_t c) {
    static const std::u32string marks = U"，。！？、；：）」』》〉】,.!?;:)]}%";
    return marks.find(c) != std::u32string::npos;
}

// The units a line may break between: words with their trailing spaces,
// and single Chinese characters (with closing punctuation).
std::vector<std::string> breakUnits(const std::string& line) {
    std::vector<std::string> units;
    std::string word;
    bool spaced = false;  // the present unit has its trailing spaces
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t len = sequenceLength(static_cast<unsigned char>(line[i]));
        const char32_t c = decode(line, i, len);
        const std::string part = line.substr(i, len);
        i += len;
        if (c == ' ') {
            word += part;
            spaced = true;
        } else if (closesUnit(c) && !spaced) {
            word += part;
        } else if (breaksAround(c)) {
            if (!word.empty()) units.push_back(std::move(word));
            word = part;
            spaced = false;
        } else {
            if (spaced || (!word.empty() && breaksAround(decode(word, 0, sequenceLength(word[0]))))) {
                units.push_back(std::move(word));
                word.clear();
            }
            word += part;
            spaced = false;
        }
    }
    if (!word.empty()) units.push_back(std::move(word));
    return units;
}

std::string trimmedEnd(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The characters of a text, each its UTF-8 sequence.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// A character's advance in a text: kerned against the next one, as the
// browser measures the pair, and rounded to whole pixels, as the desktop's
// text engine places glyphs. `whole` tells whether the exact advance was
// whole already (the browser then draws the run in the same places).
struct Advance {
    double pixels = 0;
    bool whole = true;
};

std::vector<Advance> advancesOf(const std::vector<std::string>& chars, const std::string& font) {
    std::vector<Advance> out;
    out.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        double exact = metrics(chars[i], font).width;
        if (i + 1 < chars.size())
            exact = metrics(chars[i] + chars[i + 1], font).width - metrics(chars[i + 1], font).width;
        const double pixels = std::round(exact);
        out.push_back({pixels, std::abs(exact - pixels) < 1e-3});
    }
    return out;
}

double widthOf(const std::string& text, const std::string& font) {
    double width = 0;
    for (const Advance& a : advancesOf(characters(trimmedEnd(text)), font)) width += a.pixels;
    return width;
}

// The line as runs that the browser may draw at once: characters whose
// advance is whole go on together; the others end a run, and the next
// starts at its rounded place.
std::vector<TextRun> runsOf(const std::string& text, const std::string& font, double x) {
    std::vector<TextRun> runs;
    const std::vector<std::string> chars = characters(text);
    const std::vector<Advance> advances = advancesOf(chars, font);
    bool joinable = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (joinable && !runs.empty())
            runs.back().text += chars[i];
        else
            runs.push_back({chars[i], x});
        joinable = advances[i].whole;
        x += advances[i].pixels;
    }
    return runs;
}

// Greedy wrap of one paragraph inside `width`; a unit wider than the
// width by itself is broken between its characters.
std::vector<std::string> wrap(const std::string& paragraph, const std::string& font, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& unit : breakUnits(paragraph)) {
        if (line.empty() || widthOf(line + unit, font) <= width) {
            line += unit;
        } else {
            lines.push_back(line);
            line = unit;
        }
        while (widthOf(line, font) > width && line.size() > sequenceLength(line[0])) {
            // Break inside the unit: as many characters as fit, at least one.
            std::size_t cut = sequenceLength(line[0]);
            while (cut < line.size()) {
                const std::size_t next = cut + sequenceLength(static_cast<unsigned char>(line[cut]));
                if (widthOf(line.substr(0, next), font) > width) break;
                cut = next;
            }
            if (cut >= line.size()) break;
            lines.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
    }
    lines.push_back(line);
    return lines;
}

// Every paragraph of `text` ('\n' between them), wrapped inside `width`
// when it is positive.
std::vector<std::string> wrapAll(const std::string& text, const std::string& font, double width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (width > 0) {
            for (auto& l : wrap(paragraph, font, width)) lines.push_back(std::move(l));
        } else {
            lines.push_back(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Whether a line of several holds a single character (spaces aside), as
// "十个一是一" over a lone "十".
bool hasLoneCharacter(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return false;
    for (const auto& l : lines) {
        const std::string t = trimmedEnd(l);
        if (!t.empty() && sequenceLength(static_cast<unsigned char>(t[0])) == t.size()) return true;
    }
    return false;
}

// A wrapped text with a lone character on a line is broken more evenly: at
// the narrowest width that keeps its number of lines (never worse).
std::vector<std::string> balanced(const std::string& text, const std::string& font, double width) {
    std::vector<std::string> lines = wrapAll(text, font, width);
    if (!hasLoneCharacter(lines)) return lines;
    double low = width / double(lines.size()), high = width;
    while (high - low > 1) {
        const double mid = (low + high) / 2;
        (wrapAll(text, font, mid).size() > lines.size() ? low : high) = mid;
    }
    std::vector<std::string> even = wrapAll(text, font, high);
    if (even.size() != lines.size() || hasLoneCharacter(even)) return lines;
    return even;
}

}  // namespace

std::string cssFont(const stage::TextStyle& style) {
    std::string font = style.bold ? "bold " : "";
    font += std::to_string(style.size > 0 ? style.size : 24) + "px \"" + style.font + "\"";
    return font;
}

LaidOutText layoutText(const std::string& text, const stage::TextStyle& style, double boxWidth) {
    LaidOutText out;
    out.font = cssFont(style);
    const std::vector<std::string> lines =
        boxWidth > 0 ? balanced(text, out.font, boxWidth) : wrapAll(text, out.font, 0);
    const js::TextMetrics& face = metrics("", out.font);
    const double lineHeight = face.fontAscent + face.fontDescent;
    std::vector<double> widths;
    double widest = 0;
    for (const auto& l : lines) {
        widths.push_back(widthOf(l, out.font));
        widest = std::max(widest, widths.back());
    }
    // Alignment inside the box, or inside the widest line without one.
    const double room = boxWidth > 0 ? boxWidth : widest;
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextLine line{trimmedEnd(lines[i]), 0, face.fontAscent + double(i) * lineHeight, {}};
        if (style.align == stage::TextStyle::Align::Center)
            line.x = (room - widths[i]) / 2;
        else if (style.align == stage::TextStyle::Align::Right)
            line.x = room - widths[i];
        line.runs = runsOf(line.text, out.font, line.x);
        for (const TextRun& run : line.runs) {
            const js::TextMetrics& m = metrics(run.text, out.font);
            const double ix0 = run.x - m.left, ix1 = run.x + m.right;
            const double iy0 = line.baseline - m.ascent, iy1 = line.baseline + m.descent;
            if (ix1 > ix0 && iy1 > iy0) {
                if (!any) {
                    x0 = ix0, y0 = iy0, x1 = ix1, y1 = iy1;
                    any = true;
                } else {
                    x0 = std::min(x0, ix0), y0 = std::min(y0, iy0);
                    x1 = std::max(x1, ix1), y1 = std::max(y1, iy1);
                }
            }
        }
        out.lines.push_back(std::move(line));
    }
    if (any) out.ink = {x0, y0, x1 - x0, y1 - y0};
    return out;
}

stage::Rect BrowserTextMeasurer::measure(const std::string& text, const stage::TextStyle& style) const {
    if (text.empty()) return {};
    return layoutText(text, style, 0).ink;
}

void installTextMeasurer() {
    stage::setTextMeasurer(std::make_shared<BrowserTextMeasurer>());
}

}  // namespace tally::web
