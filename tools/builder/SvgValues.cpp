/*
 * Turns SVG attribute text into values, with malformed input answered by nullopt rather than an
 * exception. NumberScanner is the shared core: it keeps a position in a borrowed view, and its
 * calls move that position past separators and whatever they accept. parseNumber wraps it for text
 * holding a single number, and parseLength and the rgb() branch of parseColor build on
 * parseNumber. parseTransform runs one scanner over each argument list and multiplies the matrices
 * together as it goes. parseStyle uses no scanner and simply passes over declarations it can't
 * split.
 */
#include "builder/SvgValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace tally::build::svg {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only, so the result doesn't depend on the locale and bytes outside A to Z
// pass through unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};

// The array size must equal the number of entries. A larger size would leave null names at the
// end, and parseColor builds a string_view from each name it reaches.
constexpr std::array<NamedColor, 24> kNamed{{
    {"black", 0x000000},   {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000},
    {"blue", 0x0000FF},    {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0x800080},
    {"gray", 0x808080},    {"grey", 0x808080},   {"silver", 0xC0C0C0}, {"pink", 0xFFC0CB},
    {"brown", 0xA52A2A},   {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
    {"fuchsia", 0xFF00FF}, {"lime", 0x00FF00},   {"navy", 0x000080},   {"teal", 0x008080},
    {"maroon", 0x800000},  {"olive", 0x808000},  {"gold", 0xFFD700},   {"skyblue", 0x87CEEB},
}};

// Returns -1 for a character that isn't a hex digit, so callers must test the sign before shifting
// the value into a colour.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One channel of rgb(): a number 0..255 or a percentage.
std::optional<double> channel(std::string_view s) {
    s = trim(s);
    bool percent = !s.empty() && s.back() == '%';
    if (percent) s.remove_suffix(1);
    auto v = parseNumber(s);
    if (!v) return std::nullopt;
    // 50% becomes 127.5 here, which parseColor later rounds to 128. Out of range input is clamped
    // rather than refused, so 300 gives 255 and -5 gives 0.
    double x = percent ? *v * 255.0 / 100.0 : *v;
    return std::clamp(x, 0.0, 255.0);
}

// Empty pieces are kept: "1,,2" gives three parts and empty text gives one. parseColor relies on
// this, since a missing channel then still counts as a part and fails to parse as a number.
std::vector<std::string_view> splitCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string_view::npos ? s.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

constexpr double kDeg = std::numbers::pi / 180.0;

}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Takes at most one comma. In "1,,2" the second comma stays in place and makes the following
// number() fail.
void NumberScanner::skipSeparators() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }
}

bool NumberScanner::atEnd() {
    skipSeparators();
    return pos_ >= s_.size();
}

char NumberScanner::peek() {
    skipSeparators();
    return pos_ < s_.size() ? s_[pos_] : '\0';
}

// Finds the end of the number by hand first, then converts exactly that range. On failure the
// position stays at the start of the bad text, with only the separators before it consumed.
std::optional<double> NumberScanner::number() {
    skipSeparators();
    size_t start = pos_, i = pos_;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s_.size() && isDigit(s_[i])) ++i, ++digits;
    if (i < s_.size() && s_[i] == '.') {
        ++i;
        while (i < s_.size() && isDigit(s_[i])) ++i, ++digits;
    }
    // Counts digits on both sides of the point, so "5." and ".5" pass while "-", "." and empty
    // text fail.
    if (digits == 0) return std::nullopt;
    // The exponent is taken only when a digit follows it. Otherwise the number ends before the
    // 'e', so "2em" reads as 2 and leaves "em" for the caller.
    if (i < s_.size() && (s_[i] == 'e' || s_[i] == 'E')) {
        size_t j = i + 1;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
        if (j < s_.size() && isDigit(s_[j])) {
            while (j < s_.size() && isDigit(s_[j])) ++j;
            i = j;
        }
    }
    // from_chars takes no leading '+'.
    size_t from = s_[start] == '+' ? start + 1 : start;
    double value = 0;
    auto res = std::from_chars(s_.data() + from, s_.data() + i, value);
    // A value too large for a double, such as 1e999, is reported through ec and refused.
    if (res.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    pos_ = i;
    return value;
}

std::optional<bool> NumberScanner::flag() {
    skipSeparators();
    if (pos_ < s_.size() && (s_[pos_] == '0' || s_[pos_] == '1')) return s_[pos_++] == '1';
    return std::nullopt;
}

std::optional<double> parseNumber(std::string_view text) {
    NumberScanner scan(trim(text));
    auto v = scan.number();
    // Text left over after the number makes the whole value invalid, so "12abc" is refused instead
    // of read as 12.
    if (!v || !scan.atEnd()) return std::nullopt;
    return v;
}

std::optional<double> parseLength(std::string_view text, double percentOf) {
    text = trim(text);
    struct Unit {
        const char* suffix;
        double factor;
    };
    static constexpr Unit units[] = {{"px", 1},           {"pt", 96.0 / 72.0}, {"pc", 16},
                                     {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96}};
    double factor = 1;
    if (!text.empty() && text.back() == '%') {
        text.remove_suffix(1);
        // With percentOf 200, "50%" gives 50 * 2 = 100. With the default of 0, a percentage comes
        // out as 0.
        factor = percentOf / 100.0;
    } else {
        for (const auto& u : units) {
            std::string_view sfx = u.suffix;
            if (text.size() > sfx.size() && equalsIgnoreCase(text.substr(text.size() - sfx.size()), sfx)) {
                // Space before the unit may remain, as in "12 px"; parseNumber trims it.
                text.remove_suffix(sfx.size());
                factor = u.factor;
                break;
            }
        }
    }
    auto v = parseNumber(text);
    if (!v) return std::nullopt;
    return *v * factor;
}

std::optional<Color> parseColor(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        std::uint32_t rgb = 0;
        if (hex.size() == 3) {
            for (char c : hex) {
                int h = hexValue(c);
                if (h < 0) return std::nullopt;
                // Multiplying by 17 repeats the digit: a is 10, and 170 is 0xAA. So #1af becomes
                // 0x11AAFF.
                rgb = (rgb << 8) | static_cast<std::uint32_t>(h * 17);
            }
        } else if (hex.size() == 6) {
            for (char c : hex) {
                int h = hexValue(c);
                if (h < 0) return std::nullopt;
                rgb = (rgb << 4) | static_cast<std::uint32_t>(h);
            }
        } else {
            return std::nullopt;
        }
        return Color{rgb, 1};
    }
    auto open = text.find('(');
    if (open != std::string_view::npos && text.back() == ')') {
        std::string_view fn = trim(text.substr(0, open));
        // The length drops everything up to the opening bracket and the closing one. For
        // "rgb(1,2,3)" that is 10 - 3 - 2 = 5 characters.
        auto parts = splitCommas(text.substr(open + 1, text.size() - open - 2));
        bool rgba = equalsIgnoreCase(fn, "rgba");
        if (!(equalsIgnoreCase(fn, "rgb") || rgba) || parts.size() != (rgba ? 4u : 3u)) return std::nullopt;
        Color c;
        for (int i = 0; i < 3; ++i) {
            auto v = channel(parts[static_cast<size_t>(i)]);
            if (!v) return std::nullopt;
            // Red goes in first and is shifted up twice, ending in the top byte. The clamp in
            // channel() keeps each value within 8 bits, so it can't spill into its neighbour.
            c.rgb = (c.rgb << 8) | static_cast<std::uint32_t>(std::lround(*v));
        }
        if (rgba) {
            auto a = parseNumber(parts[3]);
            if (!a) return std::nullopt;
            c.alpha = std::clamp(*a, 0.0, 1.0);
        }
        return c;
    }
    for (const auto& n : kNamed)
        if (equalsIgnoreCase(text, n.name)) return Color{n.rgb, 1};
    return std::nullopt;
}

std::optional<stage::Matrix> parseTransform(std::string_view text) {
    stage::Matrix result;
    size_t pos = 0;
    while (true) {
        while (pos < text.size() && (isSpace(text[pos]) || text[pos] == ',')) ++pos;
        if (pos >= text.size()) break;
        size_t open = text.find('(', pos);
        size_t close = text.find(')', pos);
        // Both searches start at pos, so a stray ')' before the next '(' shows up as close < open.
        // Without this test the argument length below would wrap around.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return std::nullopt;
        std::string_view name = trim(text.substr(pos, open - pos));
        NumberScanner scan(text.substr(open + 1, close - open - 1));
        std::vector<double> args;
        while (!scan.atEnd()) {
            auto v = scan.number();
            if (!v) return std::nullopt;
            args.push_back(*v);
        }
        stage::Matrix m;
        const size_t n = args.size();
        if (name == "matrix" && n == 6) {
            m = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            m = stage::Matrix::translation(args[0], n == 2 ? args[1] : 0);
        } else if (name == "scale" && (n == 1 || n == 2)) {
            // A single factor scales both axes, whereas a single translate argument leaves y at 0.
            m = stage::Matrix::scaling(args[0], n == 2 ? args[1] : args[0]);
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            double c = std::cos(args[0] * kDeg), s = std::sin(args[0] * kDeg);
            m = {c, s, -s, c, 0, 0};
            // Read from the right: move the centre to the origin, rotate, then move it back.
            if (n == 3)
                m = stage::Matrix::translation(args[1], args[2]) * m *
                    stage::Matrix::translation(-args[1], -args[2]);
        } else if (name == "skewX" && n == 1) {
            m = {1, 0, std::tan(args[0] * kDeg), 1, 0, 0};
        } else if (name == "skewY" && n == 1) {
            m = {1, std::tan(args[0] * kDeg), 0, 1, 0, 0};
        } else {
            return std::nullopt;
        }
        // The new matrix must go on the right. With "translate(10) scale(2)", x = 3 is doubled to
        // 6 first and then moved to 16.
        result = result * m;
        pos = close + 1;
    }
    return result;
}

// When a property is repeated the last value wins. Splitting at the first colon lets a value
// contain colons of its own.
std::map<std::string, std::string> parseStyle(std::string_view text) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t semi = text.find(';', pos);
        std::string_view decl = text.substr(pos, semi == std::string_view::npos ? text.npos : semi - pos);
        size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            auto key = trim(decl.substr(0, colon));
            auto value = trim(decl.substr(colon + 1));
            if (!key.empty()) out[std::string(key)] = std::string(value);
        }
        if (semi == std::string_view::npos) break;
        pos = semi + 1;
    }
    return out;
}

}  // namespace tally::build::svg
