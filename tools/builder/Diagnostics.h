// Errors and warnings of one build run. Every message names the file and,
// where it has one, the line it is about, so an author can go straight there.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tally::build {

struct Diagnostic {
    enum class Level { Warning, Error };
    Level level = Level::Error;
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;

    // "file:line: error: message"
    std::string text() const;
};

class Diagnostics {
public:
    void error(const std::string& file, int line, const std::string& message);
    void warning(const std::string& file, int line, const std::string& message);

    const std::vector<Diagnostic>& all() const { return items_; }
    int errorCount() const { return errors_; }
    int warningCount() const { return static_cast<int>(items_.size()) - errors_; }
    bool hasErrors() const { return errors_ > 0; }
    // Whether any message contains `text` (tests look errors up by their words).
    bool contains(const std::string& text) const;
    void print(std::ostream& out) const;

private:
    std::vector<Diagnostic> items_;
    int errors_ = 0;
};

// The path as messages show it: relative to the current folder when it lies
// below it, else as given.
std::string displayPath(const std::filesystem::path& p);

}  // namespace tally::build
