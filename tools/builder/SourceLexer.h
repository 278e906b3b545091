// Splits the line-based source texts of the builder (module sources, sound
// effect descriptions, narration directives) into words and key=value
// attributes, keeping each line's number for messages.
//
//   place btnGo symbol=Button x=120 y=600   # a comment
//   text hello "你好 \"小朋友\"" size=40
//
// A word or value may be quoted ("..." with \" \\ \n escapes); a '#' that
// begins a word starts a comment. Blank and comment lines are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "builder/Diagnostics.h"

namespace tally::build {

struct SourceLine {
    int number = 0;
    std::vector<std::string> words;                          // positional, in order
    std::vector<std::pair<std::string, std::string>> attrs;  // key=value, in order
};

// Lexing faults (an unclosed quote, an attribute given twice) are reported
// and the line dropped.
std::vector<SourceLine> lexSource(std::string_view text, const std::string& file, Diagnostics& diag);

// Reads the attributes of one line by name and reports the ones nobody
// asked for, so a misspelt attribute never goes unnoticed.
class LineReader {
public:
    LineReader(const SourceLine& line, const std::string& file, Diagnostics& diag);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    const SourceLine& line() const { return line_; }
    bool has(const std::string& key) const;
    std::optional<std::string> text(const std::string& key);
    // Each reports a malformed value and gives nothing.
    std::optional<double> number(const std::string& key, double lo, double hi);
    std::optional<int> integer(const std::string& key, int lo, int hi);
    std::optional<bool> boolean(const std::string& key);
    std::optional<std::uint32_t> color(const std::string& key);
    void error(const std::string& message);
    bool failed() const { return failed_; }

private:
    const SourceLine& line_;
    std::string file_;
    Diagnostics& diag_;
    std::set<std::string> used_;
    bool failed_ = false;
};

// Strict conversions shared by the readers: the whole text must be the value.
std::optional<double> parseDecimal(std::string_view text);
std::optional<int> parseInteger(std::string_view text);
// #rgb, #rrggbb or 0xRRGGBB.
std::optional<std::uint32_t> parseRgb(std::string_view text);
bool isIdentifier(std::string_view text);

}  // namespace tally::build
