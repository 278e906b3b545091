/*
 * Reads the table that gives each lesson its modules, their variants and their sounds, and holds
 * it against the facts the program's own classes declare. Parsing judges each row alone and drops
 * a bad one with an error, so the stored rows have a known module and no lesson has the same
 * module twice. check() builds on that and tests what needs the whole table. Lookups scan the
 * stored rows and hand out pointers into them.
 */
#include "builder/CourseMap.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "builder/SoundMaker.h"

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// The pieces are views into the caller's text, which has to outlive them. Runs of blanks count as
// one gap, and '\r' counts as a blank, so files with Windows line ends parse the same. No piece is
// ever empty.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole text has to be a number: "12a" is refused, though out may already hold 12, so use it
// only after true. A minus sign is accepted; callers test the range.
bool readInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "Label_Sd" followed by a number: the stem and the number.
bool splitNumbered(std::string_view name, std::string& stem, int& n) {
    // "Game_Sd3" gives the stem "Game_Sd" and 3. The stem keeps its "_Sd" so that a number can be
    // put straight back on. A name with nothing before "_Sd" is refused, as is number 0.
    const size_t at = name.rfind("_Sd");
    if (at == std::string_view::npos || at == 0) return false;
    stem = std::string(name.substr(0, at + 3));
    return readInt(name.substr(at + 3), n) && n >= 1;
}

// "-", "X_Sd3" or "X_Sd1..X_Sd5"; false when malformed.
bool expandSounds(std::string_view column, std::vector<std::string>& out) {
    out.clear();
    if (column == "-") return true;
    const size_t dots = column.find("..");
    std::string stemA, stemB;
    int a = 0, b = 0;
    // "X_Sd2..X_Sd4" becomes X_Sd2, X_Sd3 and X_Sd4; a single name is a range of one. Both ends
    // need the same stem, and a falling range is refused.
    if (dots == std::string_view::npos) {
        if (!splitNumbered(column, stemA, a)) return false;
        b = a;
    } else if (!splitNumbered(column.substr(0, dots), stemA, a) ||
               !splitNumbered(column.substr(dots + 2), stemB, b) || stemA != stemB || b < a) {
        return false;
    }
    for (int n = a; n <= b; ++n) out.push_back(stemA + std::to_string(n));
    return true;
}

// "1 to 24" for a kind whose variants are numbered without a gap, else the list.
std::string variantNumbers(const Codes::CourseKind& kind) {
    const auto& facts = Codes::variantFacts(kind);
    std::string list;
    bool gapless = true;
    for (size_t i = 0; i < facts.size(); ++i) {
        list += (i ? ", " : "") + facts[i].number;
        // Each number has to equal its place in the list, so 1, 2, 3 reads "1 to 3", while 1, 2, 4
        // is written out in full.
        gapless = gapless && facts[i].number == std::to_string(i + 1);
    }
    if (facts.empty()) return "(none)";
    return gapless ? "1 to " + std::to_string(facts.size()) : list;
}

// Shows only the first and last name, which is enough because both lists it is given count up
// without gaps.
std::string soundsText(const std::vector<std::string>& sounds) {
    if (sounds.empty()) return "-";
    if (sounds.size() == 1) return sounds.front();
    return sounds.front() + ".." + sounds.back();
}

}  // namespace

const Codes::CourseKind* findActivityKind(std::string_view module) {
    return Codes::findCourseKind(module);
}

// The names are numbered from 1 up to the count in the variant's facts. An unknown module or
// variant gives the same empty list as a variant without numbered sounds, so a caller that cares
// has to look the variant up first, as check() does.
std::vector<std::string> variantSounds(std::string_view module, int variant) {
    std::vector<std::string> out;
    const Codes::CourseKind* kind = Codes::findCourseKind(module);
    const Codes::VariantFacts* facts = kind ? Codes::findVariant(*kind, std::to_string(variant)) : nullptr;
    if (!facts) return out;
    for (int n = 1; n <= facts->numberedSounds; ++n)
        out.push_back(kind->standard.label + "_Sd" + std::to_string(n));
    return out;
}

const std::vector<std::string>& sharedSoundNames() {
    static const std::vector<std::string> names = {"Qingjing_Title", "TanMi_Title", "Game_Title",
                                                   "Baobao_Title",   "Sd_Mubiao",   "Sd_DJ"};
    return names;
}

// Exactly three parts are accepted: Volume6/lession9/game1.tsrc gives 9 and "game1". Both results
// may be filled in even when the answer is false, for instance with another extension, so read
// them only after true.
bool lessonModulePath(const fs::path& rel, int& lesson, std::string& module) {
    std::vector<std::string> parts;
    for (const auto& p : rel) parts.push_back(p.string());
    if (parts.size() != 3 || parts[0] != "Volume6" || parts[1].rfind("lession", 0) != 0) return false;
    if (!readInt(std::string_view(parts[1]).substr(7), lesson)) return false;
    const fs::path name(parts[2]);
    module = name.stem().string();
    return name.extension() == ".tsrc";
}

CourseMap CourseMap::parse(std::string_view text, const std::string& file, Diagnostics& diag) {
    CourseMap map;
    map.file_ = file;
    int lineNo = 0;
    size_t pos = 0;
    // With <= the empty piece after a final newline is visited too, and skipped as blank. pos then
    // moves past the size, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const auto w = words(line);
        // A '#' starts a comment only as the first character of the first word; further along it
        // counts as a column.
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() != 4) {
            diag.error(file, lineNo, "a row has four columns: LESSON MODULE VARIANT SOUNDS");
            continue;
        }
        CourseMapRow row;
        row.line = lineNo;
        row.module = std::string(w[1]);
        // Only the form is tested here; whether the lesson exists is left to check().
        if (!readInt(w[0], row.lesson)) {
            diag.error(file, lineNo, "lesson '" + std::string(w[0]) + "' is not a number");
            continue;
        }
        // Keeping unknown modules out of the rows is what lets check() use the kind it looks up
        // without a null test.
        if (!findActivityKind(row.module)) {
            diag.error(file, lineNo, "unknown module '" + row.module + "'");
            continue;
        }
        if (!readInt(w[2], row.variant)) {
            diag.error(file, lineNo, "variant '" + std::string(w[2]) + "' is not a number");
            continue;
        }
        if (!expandSounds(w[3], row.sounds)) {
            diag.error(
                file, lineNo,
                "sounds '" + std::string(w[3]) + "' are not '-', 'Label_SdN' or 'Label_SdA..Label_SdB'");
            continue;
        }
        // The first row stays and later ones are reported. The pointer leads into rows_, so it
        // must not be used after the push_back below, which may move the rows.
        if (const CourseMapRow* twin = map.find(row.lesson, row.module)) {
            diag.error(file, lineNo,
                       "lesson " + std::to_string(row.lesson) + " has " + row.module + " already (line " +
                           std::to_string(twin->line) + ")");
            continue;
        }
        map.rows_.push_back(std::move(row));
    }
    return map;
}

CourseMap CourseMap::load(const fs::path& file, Diagnostics& diag) {
    std::string text;
    if (!readFileText(file, text)) {
        diag.error(displayPath(file), 0, "cannot read the course map");
        return {};
    }
    return parse(text, displayPath(file), diag);
}

// The pointer is good only while the map lives and its rows stay unchanged. Parsing lets no pair
// in twice, so the first match is the only one.
const CourseMapRow* CourseMap::find(int lesson, std::string_view module) const {
    for (const auto& r : rows_)
        if (r.lesson == lesson && r.module == module) return &r;
    return nullptr;
}

void CourseMap::check(Diagnostics& diag) const {
    using Codes::StdButton;
    for (const auto& r : rows_) {
        const Codes::CourseKind* kind = findActivityKind(r.module);
        const std::string where = "lesson " + std::to_string(r.lesson) + " " + r.module;
        if (r.lesson < 1 || r.lesson > kCourseLessons)
            diag.error(file_, r.line, "lesson " + std::to_string(r.lesson) + " is not one of 1 to 28");
        if (!Codes::findVariant(*kind, std::to_string(r.variant))) {
            diag.error(
                file_, r.line,
                where + ": variant " + std::to_string(r.variant) + " is not one of " + variantNumbers(*kind));
            // An unknown variant has no sounds to compare, and going on would add a second,
            // misleading error to this row.
            continue;
        }
        const auto plays = variantSounds(r.module, r.variant);
        // Names, order and count all have to agree: a variant that plays Sd1 to Sd3 is an error
        // against a row that lists Sd1..Sd2.
        if (plays != r.sounds)
            diag.error(file_, r.line,
                       where + " variant " + std::to_string(r.variant) + " plays " + soundsText(plays) +
                           ", not " + soundsText(r.sounds));
    }

    // The chain of each lesson: a kind that heads a chain is always there;
    // any other is there exactly when the kind before it has a next button
    // asking for its label.
    const auto& kinds = Codes::courseKinds();
    for (int lesson = 1; lesson <= kCourseLessons; ++lesson) {
        const std::string name = "lesson " + std::to_string(lesson);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const Codes::CourseKind& kind = kinds[k];
            const CourseMapRow* row = find(lesson, kind.module);
            if (kind.standard.playsTitle) {
                if (!row) diag.error(file_, 0, name + " has no " + kind.module);
                continue;
            }
            // The kind before is simply the neighbour in courseKinds(), so the order of that table
            // decides what follows what.
            const Codes::CourseKind* before = k > 0 ? &kinds[k - 1] : nullptr;
            const CourseMapRow* prev = before ? find(lesson, before->module) : nullptr;
            const Codes::VariantFacts* prevFacts =
                prev ? Codes::findVariant(*before, std::to_string(prev->variant)) : nullptr;
            // With the earlier module missing, a missing one here is no further error. If the
            // second of three chained modules is absent, the third is complained about only when
            // it has a row.
            if (before && !prev) {
                if (row)
                    diag.error(file_, row->line,
                               name + " has a " + kind.module + " but no " + before->module);
                continue;
            }
            if (!prevFacts) continue;  // reported above
            // The button alone is not enough: it also has to lead to this kind's label.
            const bool leadsOn =
                prevFacts->kind.buttons.count(StdButton::Next) && prevFacts->kind.next == kind.standard.label;
            const std::string prevVariant = before->module + std::string(" variant ") + prevFacts->number;
            // When the earlier kind has no next button in its standard form, only certain variants
            // lead on, so the message names the variant that does.
            const bool optional = !before->standard.buttons.count(StdButton::Next);
            if (leadsOn && !row)
                diag.error(
                    file_, prev->line,
                    optional ? name + " has no " + kind.module + ", but its " + prevVariant + " leads to one"
                             : name + " has no " + kind.module);
            if (!leadsOn && row)
                diag.error(file_, row->line,
                           name + " has a " + kind.module + ", but its " + prevVariant +
                               " has no next button to it");
        }
    }

    for (const auto& kind : kinds) {
        std::set<std::string> held;
        for (const auto& r : rows_)
            if (r.module == kind.module) held.insert(std::to_string(r.variant));
        for (const auto& v : Codes::variantFacts(kind))
            if (!held.count(v.number))
                diag.error(file_, 0, std::string("no lesson holds ") + kind.module + " variant " + v.number);
    }
}

// The two menu sounds always come first, even for a lesson without rows. Then each module present
// adds its intro and the sounds of its row, in the order of courseKinds() and not of the file.
std::vector<std::string> CourseMap::lessonSounds(int lesson) const {
    std::vector<std::string> out = {"Caidan_Intro", "Caidan_Mubiao"};
    for (const auto& kind : Codes::courseKinds()) {
        const CourseMapRow* row = find(lesson, kind.module);
        if (!row) continue;
        out.push_back(kind.standard.label + "_Intro");
        out.insert(out.end(), row->sounds.begin(), row->sounds.end());
    }
    return out;
}

}  // namespace tally::build
