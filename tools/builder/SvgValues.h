// Parsers for the attribute values of SVG art: numbers, lengths, colours,
// transforms and style declarations. Each returns nothing on malformed text
// so the importer can report the element's line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "stage/Geometry.h"

namespace tally::build::svg {

// Walks a list of numbers separated by white space and/or one comma, as
// path data, points and transform arguments write them ("1.5.5" is 1.5, .5).
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : s_(text) {}
    void skipSeparators();
    bool atEnd();
    // The next character after separators, or '\0' at the end.
    char peek();
    void advance() { ++pos_; }
    std::optional<double> number();
    // An arc flag: a single '0' or '1', which may be written without a
    // separator before the next number ("a1 1 0 00 1 1").
    std::optional<bool> flag();
    size_t position() const { return pos_; }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

std::optional<double> parseNumber(std::string_view text);
// A length in user units: plain numbers and px, pt, pc, mm, cm, in at 96
// per inch; a percentage is of `percentOf`.
std::optional<double> parseLength(std::string_view text, double percentOf = 0);

struct Color {
    std::uint32_t rgb = 0;
    double alpha = 1;
};
// #rgb, #rrggbb, rgb(r, g, b) and rgba(...) in numbers or percentages, and
// the basic colour names. "none" is not a colour: callers handle it.
std::optional<Color> parseColor(std::string_view text);

// transform="...": matrix, translate, scale, rotate (with optional centre),
// skewX, skewY; a list applies right to left as SVG defines.
std::optional<stage::Matrix> parseTransform(std::string_view text);

// style="a: b; c: d" into property names and values, trimmed.
std::map<std::string, std::string> parseStyle(std::string_view text);

std::string_view trim(std::string_view s);

}  // namespace tally::build::svg
