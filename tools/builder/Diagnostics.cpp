/*
 * Collects messages in the order they are reported and keeps a separate count of the errors, from
 * which the header derives the warnings. Callers can compare that count before and after a step to
 * see whether the step failed.
 */
#include "builder/Diagnostics.h"

#include <ostream>

namespace tally::build {

std::string Diagnostic::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += level == Level::Error ? ": error: " : ": warning: ";
    out += message;
    return out;
}

void Diagnostics::error(const std::string& file, int line, const std::string& message) {
    items_.push_back({Diagnostic::Level::Error, file, line, message});
    ++errors_;
}

void Diagnostics::warning(const std::string& file, int line, const std::string& message) {
    items_.push_back({Diagnostic::Level::Warning, file, line, message});
}

bool Diagnostics::contains(const std::string& text) const {
    for (const auto& d : items_)
        if (d.text().find(text) != std::string::npos) return true;
    return false;
}

void Diagnostics::print(std::ostream& out) const {
    for (const auto& d : items_) out << d.text() << '\n';
}

std::string displayPath(const std::filesystem::path& p) {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec && p.is_absolute()) {
        auto rel = p.lexically_relative(cwd);
        // A path outside the current folder would start with "..", so it is shown unshortened.
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return p.generic_string();
}

}  // namespace tally::build
