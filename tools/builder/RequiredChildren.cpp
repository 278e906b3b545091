/*
 * Reads the table of required children and answers which rows apply to a symbol. parse splits each
 * line at white space, expands the child columns through expandChildPattern and stores a row with
 * its file and line; rowsFor later picks from the stored rows. Bad input is reported to the
 * diagnostics and reading goes on.
 */
#include "builder/RequiredChildren.h"

#include <sstream>

#include "builder/SoundMaker.h"
#include "builder/SourceLexer.h"

namespace tally::build {

std::vector<std::string> expandChildPattern(const std::string& pattern) {
    auto open = pattern.find('{');
    if (open == std::string::npos) return {pattern};
    auto close = pattern.find('}', open);
    auto dots = pattern.find("..", open);
    if (close == std::string::npos || dots == std::string::npos || dots > close) return {};
    auto from = parseInteger(std::string_view(pattern).substr(open + 1, dots - open - 1));
    auto to = parseInteger(std::string_view(pattern).substr(dots + 2, close - dots - 2));
    // Both ends are known to be non-negative before the subtraction, so it cannot overflow. 0..999
    // passes with 1000 names; the limit holds for each range and not for their product.
    if (!from || !to || *from < 0 || *to < *from || *to - *from >= 1000) return {};
    std::string head = pattern.substr(0, open), tail = pattern.substr(close + 1);
    std::vector<std::string> out;
    // The tail may hold more ranges: "a{0..1}b{0..1}" gives a0b0, a1b0, a0b1, a1b1. An empty tail
    // expands to one empty string, and a malformed one to nothing, which voids the whole pattern.
    for (const auto& rest : expandChildPattern(tail))
        for (int i = *from; i <= *to; ++i) out.push_back(head + std::to_string(i) + rest);
    return out;
}

RequiredChildren RequiredChildren::parse(std::string_view text, const std::string& file, Diagnostics& diag) {
    RequiredChildren table;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::istringstream words(raw);
        std::vector<std::string> cols;
        for (std::string w; words >> w;) cols.push_back(w);
        if (cols.empty() || cols[0][0] == '#') continue;
        if (cols.size() < 3) {
            diag.error(file, number, "a row needs a class, a variant (or *) and at least one child");
            continue;
        }
        RequiredRow row{cols[0], cols[1], {}, file, number};
        for (size_t i = 2; i < cols.size(); ++i) {
            auto names = expandChildPattern(cols[i]);
            // The row is still stored, with the children of its other columns.
            if (names.empty()) diag.error(file, number, "bad child pattern '" + cols[i] + "'");
            row.children.insert(row.children.end(), names.begin(), names.end());
        }
        table.rows_.push_back(std::move(row));
    }
    return table;
}

RequiredChildren RequiredChildren::load(const std::filesystem::path& file, Diagnostics& diag) {
    std::string text;
    if (!readFileText(file, text)) {
        diag.error(displayPath(file), 0, "cannot read the table of required children");
        return {};
    }
    return parse(text, displayPath(file), diag);
}

// The pointers lead into rows_, so they hold only while this table lives unchanged.
std::vector<const RequiredRow*> RequiredChildren::rowsFor(const std::string& className,
                                                          const std::string& variant) const {
    std::vector<const RequiredRow*> out;
    for (const auto& row : rows_)
        if (row.className == className &&
            (row.variant == "*" || (!variant.empty() && row.variant == variant)))
            out.push_back(&row);
    return out;
}

}  // namespace tally::build
