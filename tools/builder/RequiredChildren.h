// The table of named children that controller classes look up
// (tools/required-children.tsv). One row a line, columns separated by tabs
// or spaces:
//
//   CLASS  VARIANT  CHILD...
//
// VARIANT is a variant name or '*' for every variant. A CHILD is a name
// ("btnGo"), a path through children ("container/host"), or a numbered
// family written with a range ("btn{0..3}" stands for btn0 to btn3).
// '#' starts a comment line. Rows only add: several rows of one class all
// apply.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "builder/Diagnostics.h"

namespace tally::build {

struct RequiredRow {
    std::string className;
    std::string variant;                // "*" for any
    std::vector<std::string> children;  // expanded paths
    std::string file;
    int line = 0;
};

class RequiredChildren {
public:
    static RequiredChildren parse(std::string_view text, const std::string& file, Diagnostics& diag);
    static RequiredChildren load(const std::filesystem::path& file, Diagnostics& diag);

    // Rows for a symbol of `className`; `variant` is the module's variant
    // for its root symbol and "" for any other symbol.
    std::vector<const RequiredRow*> rowsFor(const std::string& className, const std::string& variant) const;
    const std::vector<RequiredRow>& rows() const { return rows_; }

private:
    std::vector<RequiredRow> rows_;
};

// "btn{0..3}" gives btn0..btn3, a plain name gives itself, a malformed range
// gives nothing. Ranges hold at most 1000 names.
std::vector<std::string> expandChildPattern(const std::string& pattern);

}  // namespace tally::build
