/*
 * Turns one script line into a Command or an error message. The line is cut into words, the first
 * word picks the kind of command, and small helpers check how many words follow and convert them
 * into fields of the command. A helper that refuses its input leaves the message in a member
 * shared by the parser and returns false, and the branch then returns it through fail(). A new
 * parser object is built for each line, so nothing carries over from one line to the next.
 */
#include "automation/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <version>

namespace tally::automation {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The end offset lets echo cut its text out of the line itself, with the spacing between words
// kept.
struct Word {
    std::string_view text;
    std::size_t end;  // offset just after the word in the line
};

// Words up to the first one that starts a comment.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        // A '#' counts only where a word begins: "echo a#b" keeps "a#b", while "echo a #b" keeps
        // "a".
        if (i >= line.size() || line[i] == '#') break;
        std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        // The views point into the caller's line, so the words must not outlive it.
        words.push_back({line.substr(start, i - start), i});
    }
    return words;
}

std::optional<double> parseNumber(std::string_view s) {
    double v = 0;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number has to use up the whole word, so "12px" is refused. The check for finite values
    // turns away "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
    // A standard library without floating-point from_chars (the browser
    // build's): strtod, held to from_chars' syntax (no '+', no hex digits).
    if (s.empty() || s[0] == '+' || s.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminating null, which a string_view does not promise, hence the copy. A
    // value too large for a double comes back as infinity and fails the check below.
    const std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
#endif
    return v;
}

// Whole numbers from 0 up. "-1" is refused because the type is unsigned, "1.5" because ".5" is
// left over, and a value beyond 64 bits because from_chars reports it as out of range.
std::optional<std::uint64_t> parseCount(std::string_view s) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

class LineParser {
public:
    LineParser(std::string_view line, int number) : line_(line), words_(splitWords(line)) {
        cmd_.line = number;
    }

    ParsedLine parse() {
        // No command and no error together tell the caller that there is nothing to do on this
        // line.
        if (words_.empty()) return {};
        auto name = words_[0].text;
        using K = Command::Kind;
        if (name == "tick") {
            cmd_.kind = K::Tick;
            if (!atMost(1)) return fail();
            // A bare "tick" keeps the command's default of one tick.
            if (words_.size() == 2) {
                auto n = parseCount(words_[1].text);
                if (!n) return fail("bad number " + quoted(words_[1].text) + " (tick takes a whole number)");
                cmd_.ticks = *n;
            }
        } else if (name == "wait") {
            cmd_.kind = K::Wait;
            if (!exactly(1, "wait needs MS")) return fail();
            auto ms = parseNumber(words_[1].text);
            if (!ms || *ms < 0) return fail("bad number " + quoted(words_[1].text));
            cmd_.ms = *ms;
        } else if (name == "move" || name == "click") {
            cmd_.kind = name == "move" ? K::Move : K::Click;
            if (!target(true, std::string(name) + " needs X Y or @PATH")) return fail();
        } else if (name == "down") {
            cmd_.kind = K::Down;
            // A bare "down" leaves the path empty, which the runner takes as a press without
            // moving the pointer first.
            if (words_.size() > 1 && !target(false, "down takes nothing or @PATH")) return fail();
        } else if (name == "up") {
            cmd_.kind = K::Up;
            if (!atMost(0)) return fail();
        } else if (name == "dump") {
            cmd_.kind = K::Dump;
            if (!target(false, "dump needs @PATH")) return fail();
        } else if (name == "tree") {
            cmd_.kind = K::Tree;
            if (words_.size() > 1 && !target(false, "tree takes nothing or @PATH")) return fail();
        } else if (name == "texts") {
            cmd_.kind = K::Texts;
            if (!atMost(0)) return fail();
        } else if (name == "phase") {
            cmd_.kind = K::Phase;
            if (!atMost(0)) return fail();
        } else if (name == "screenshot") {
            cmd_.kind = K::Screenshot;
            if (!exactly(1, "screenshot needs FILE")) return fail();
            cmd_.text = std::string(words_[1].text);
        } else if (name == "unload") {
            cmd_.kind = K::Unload;
            if (!atMost(0)) return fail();
        } else if (name == "echo") {
            cmd_.kind = K::Echo;
            if (words_.size() > 1) {
                // Takes one slice from the first word after "echo" to the last word before a
                // comment. In "echo a  b # c" the word "a" ends at 6 and is 1 long, so start is 5;
                // "b" ends at 9, so the slice is 4 characters, "a  b" with both spaces.
                auto start = words_[1].end - words_[1].text.size();
                cmd_.text = std::string(line_.substr(start, words_.back().end - start));
            }
        } else {
            return fail("unknown command " + quoted(name));
        }
        return {cmd_, ""};
    }

private:
    ParsedLine fail(std::string message = "") {
        // Without an argument the message that a helper has just stored is kept.
        if (!message.empty()) error_ = std::move(message);
        return {std::nullopt, error_};
    }
    bool atMost(std::size_t n) {
        // The command's own name is one of the words, hence n + 1. For "tick 5 6" there are 3
        // words against a limit of 2, and the message quotes words_[2], the "6".
        if (words_.size() <= n + 1) return true;
        error_ = std::string(words_[0].text) + " takes " + (n == 0 ? "nothing" : "at most one value") +
                 ", not " + quoted(words_[n + 1].text);
        return false;
    }
    bool exactly(std::size_t n, const std::string& usage) {
        if (words_.size() == n + 1) return true;
        error_ = usage;
        return false;
    }
    // @PATH, or X Y when `allowPoint`.
    bool target(bool allowPoint, const std::string& usage) {
        // A path counts only as the sole argument. "move @a 5" has three words, so it falls
        // through to the point branch and reports the bad number '@a'.
        if (words_.size() == 2 && words_[1].text.starts_with("@")) {
            cmd_.path = std::string(words_[1].text.substr(1));
            if (!cmd_.path.empty()) return true;
            error_ = "empty path after '@'";
            return false;
        }
        if (allowPoint && words_.size() == 3) {
            auto x = parseNumber(words_[1].text), y = parseNumber(words_[2].text);
            if (x && y) {
                cmd_.point = stage::Point{*x, *y};
                return true;
            }
            // When both numbers are bad, the first one is reported.
            error_ = "bad number " + quoted(x ? words_[2].text : words_[1].text);
            return false;
        }
        error_ = usage;
        return false;
    }

    std::string_view line_;
    std::vector<Word> words_;
    Command cmd_;
    std::string error_;
};

}  // namespace

ParsedLine parseLine(std::string_view line, int lineNumber) {
    return LineParser(line, lineNumber).parse();
}

}  // namespace tally::automation
