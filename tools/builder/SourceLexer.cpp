/*
 * Splits source text into numbered lines of words and key=value attributes, and converts attribute
 * values under strict rules. lexSource reports a faulty line, drops it and continues with the
 * next. A LineReader is then made for one line; its typed getters go through text(), which records
 * the key as asked for, and its destructor reports the keys that were never asked for. The getters
 * return nothing both for an absent and for a bad value, and failed() tells the two apart.
 */
#include "builder/SourceLexer.h"

#include <charconv>
#include <cmath>

#include "builder/SourceFiles.h"
#include "builder/SvgValues.h"

namespace tally::build {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads one word starting at `i`; quoted parts may appear anywhere in it
// (key="a b"). Returns false on an unclosed quote.
bool readWord(std::string_view s, size_t& i, std::string& out) {
    while (i < s.size() && !isSpace(s[i])) {
        if (s[i] == '"') {
            ++i;
            while (true) {
                if (i >= s.size()) return false;
                char c = s[i++];
                if (c == '"') break;
                // Escapes count inside quotes only. \n becomes a newline, and any other escaped
                // character stands for itself.
                if (c == '\\' && i < s.size()) {
                    char e = s[i++];
                    out += e == 'n' ? '\n' : e;
                } else {
                    out += c;
                }
            }
        } else {
            out += s[i++];
        }
    }
    return true;
}

}  // namespace

std::vector<SourceLine> lexSource(std::string_view text, const std::string& file, Diagnostics& diag) {
    std::vector<SourceLine> lines;
    int number = 0;
    size_t start = 0;
    // Skipped so that the mark does not become part of the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // a byte-order mark some editors write
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        ++number;
        // A NUL byte or broken UTF-8 is a damaged file: the line is shown
        // escaped and dropped, so no word of it reaches a later message.
        if (std::string damage = damagedLine(raw); !damage.empty()) {
            diag.error(file, number, damage);
            if (end == text.size()) break;
            start = end + 1;
            continue;
        }
        SourceLine line;
        line.number = number;
        std::string fault;
        size_t i = 0;
        while (fault.empty()) {
            while (i < raw.size() && isSpace(raw[i])) ++i;
            // Tested where a word begins, so a#b stays one word, and so does the value in
            // fill=#ff0000.
            if (i >= raw.size() || raw[i] == '#') break;
            // key=value: the key is plain text before the first '=' of the word.
            size_t plainEnd = i;
            while (plainEnd < raw.size() && !isSpace(raw[plainEnd]) && raw[plainEnd] != '"') ++plainEnd;
            // The search stops at the first quote, so "a=b" in quotes is a word and not an
            // attribute. A word that begins with '=' has no key and stays a word too.
            size_t eq = raw.substr(i, plainEnd - i).find('=');
            std::string word;
            if (eq != std::string_view::npos && eq > 0) {
                std::string key(raw.substr(i, eq));
                // Steps over the key and the '='. For x=120, eq is 1, the key is x and readWord
                // starts at the 1.
                i += eq + 1;
                if (!readWord(raw, i, word)) {
                    fault = "unclosed quote";
                    break;
                }
                for (const auto& kv : line.attrs)
                    if (kv.first == key) fault = "attribute '" + key + "' given twice";
                line.attrs.emplace_back(key, word);
            } else {
                if (!readWord(raw, i, word)) fault = "unclosed quote";
                line.words.push_back(word);
            }
        }
        // The line may hold a half-read word or a repeated key at this point, so a fault drops it
        // as a whole.
        if (!fault.empty())
            diag.error(file, number, fault);
        else if (!line.words.empty() || !line.attrs.empty())
            lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// The line is kept by reference and must outlive the reader, whose destructor still goes through
// it. The file name is copied.
LineReader::LineReader(const SourceLine& line, const std::string& file, Diagnostics& diag)
    : line_(line), file_(file), diag_(diag) {}

LineReader::~LineReader() {
    // Goes straight to the diagnostics, as nobody can ask failed() any more. Callers that must
    // notice have to compare the error count after the reader is gone.
    for (const auto& [k, v] : line_.attrs)
        if (!used_.count(k)) diag_.error(file_, line_.number, "unknown attribute '" + k + "'");
}

// Does not mark the key as used, so a key that is merely tested here is still reported as unknown.
bool LineReader::has(const std::string& key) const {
    for (const auto& [k, v] : line_.attrs)
        if (k == key) return true;
    return false;
}

std::optional<std::string> LineReader::text(const std::string& key) {
    // Marked even when the line lacks the key, which does no harm because the destructor goes
    // through the attributes present.
    used_.insert(key);
    for (const auto& [k, v] : line_.attrs)
        if (k == key) return v;
    return std::nullopt;
}

void LineReader::error(const std::string& message) {
    failed_ = true;
    diag_.error(file_, line_.number, message);
}

std::optional<double> LineReader::number(const std::string& key, double lo, double hi) {
    auto t = text(key);
    if (!t) return std::nullopt;
    auto v = parseDecimal(*t);
    if (!v) {
        error("bad number '" + *t + "' for " + key);
        return std::nullopt;
    }
    // Both bounds are allowed values. In the message they are cut to eight characters, so 20000
    // appears as 20000.00.
    if (*v < lo || *v > hi) {
        error(key + "=" + *t + " is outside " + std::to_string(lo).substr(0, 8) + " .. " +
              std::to_string(hi).substr(0, 8));
        return std::nullopt;
    }
    return v;
}

std::optional<int> LineReader::integer(const std::string& key, int lo, int hi) {
    auto t = text(key);
    if (!t) return std::nullopt;
    auto v = parseInteger(*t);
    if (!v) {
        error("bad whole number '" + *t + "' for " + key);
        return std::nullopt;
    }
    if (*v < lo || *v > hi) {
        error(key + "=" + *t + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
        return std::nullopt;
    }
    return v;
}

std::optional<bool> LineReader::boolean(const std::string& key) {
    auto t = text(key);
    if (!t) return std::nullopt;
    // The words are matched exactly, so Yes or TRUE is an error.
    if (*t == "yes" || *t == "true" || *t == "on") return true;
    if (*t == "no" || *t == "false" || *t == "off") return false;
    error("bad yes/no value '" + *t + "' for " + key);
    return std::nullopt;
}

std::optional<std::uint32_t> LineReader::color(const std::string& key) {
    auto t = text(key);
    if (!t) return std::nullopt;
    auto v = parseRgb(*t);
    if (!v) error("bad colour '" + *t + "' for " + key + " (write #rrggbb)");
    return v;
}

std::optional<double> parseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end pointer check refuses trailing characters, as in 12px. std::from_chars also reads
    // inf and nan; those are refused because a NaN would pass range checks written as v < lo || v
    // > hi.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> parseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // A value too large for int sets ec and is refused, not wrapped. A leading plus or blank is
    // refused as well.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> parseRgb(std::string_view text) {
    // The 0x form needs exactly six digits, hence the length of 8: 0xFF8000 is accepted and 0xF80
    // is not.
    if (text.size() == 8 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
        std::uint32_t v = 0;
        auto res = std::from_chars(text.data() + 2, text.data() + text.size(), v, 16);
        if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
        return v;
    }
    // Without this check, svg::parseColor would decide about texts that do not start with '#',
    // such as colour names.
    if (text.empty() || text[0] != '#') return std::nullopt;
    auto c = svg::parseColor(text);
    if (!c) return std::nullopt;
    return c->rgb;
}

bool isIdentifier(std::string_view text) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        // Digits and dots may follow the first character but not open the name: btn.2 passes, 2btn
        // does not. Letters are ASCII only.
        if (!(letter || (i > 0 && (digit || c == '.')))) return false;
    }
    return true;
}

}  // namespace tally::build
