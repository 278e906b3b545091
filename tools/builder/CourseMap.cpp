/*
 * Reads the course map text into rows and holds those rows against fixed tables of activity kinds,
 * variants and numbered sounds. Parsing reports and drops each malformed row, so the rows that
 * remain have a known module and no two share a lesson and module. The check depends on both
 * facts: it looks a row's kind up without testing for null, and it treats a lookup by lesson and
 * module as the one answer. The sound list of a lesson is then put together from the rows in the
 * order of the kinds table.
 */
#include "builder/CourseMap.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "builder/SoundMaker.h"

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// The third game that has no next button ends its lesson's chain; the fourth
// game that has one leads to the fifth.
constexpr int kGame3WithoutNext = 17;
// Independent of the constant above although the number is the same: this one is compared with
// game4 rows, that one with game3 rows.
constexpr int kGame4WithNext = 17;

// One row stands for `count` sound names built from `label`: {"tanmi1", 20, "TanMi1", 3} gives
// TanMi1_Sd1, TanMi1_Sd2 and TanMi1_Sd3.
struct NumberedSounds {
    const char* module;
    int variant;
    const char* label;
    int count;
};

// The variants that play numbered activity sounds, and how many.
constexpr NumberedSounds kNumberedSounds[] = {
    {"qingjing", 2, "Qingjing", 1},  // the cover lifted by a button
    {"qingjing", 9, "Qingjing", 6},  // six buttons, one sound each
    {"tanmi1", 9, "TanMi1", 1},      // the animation clicked itself
    {"tanmi1", 10, "TanMi1", 5},     // five choices that speak
    {"tanmi1", 17, "TanMi1", 5},     // five pictures revealed with a sound
    {"tanmi1", 20, "TanMi1", 3},     // three buttons, one animation each
};

// The words are views into `line`, so the text behind it must outlive them. A carriage return
// separates words like a blank does, which keeps CRLF files from leaving one on the last column.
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

// The whole of `s` must be the number: "12x" gives false, as does a value that does not fit an
// int. `out` may already be changed when the result is false, so use it only after true.
bool readInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "Label_Sd" followed by a number: the stem and the number.
bool splitNumbered(std::string_view name, std::string& stem, int& n) {
    // The last "_Sd" counts, and something must stand before it: "TanMi1_Sd3" splits into
    // "TanMi1_Sd" and 3, while "_Sd3" is refused.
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
    if (dots == std::string_view::npos) {
        if (!splitNumbered(column, stemA, a)) return false;
        // A single name is a range of one, so the loop at the end serves both forms.
        b = a;
    } else if (!splitNumbered(column.substr(0, dots), stemA, a) ||
               !splitNumbered(column.substr(dots + 2), stemB, b) || stemA != stemB || b < a) {
        return false;
    }
    // Names are rebuilt from stem and number in rising order, the order that variantSounds uses
    // too; check compares the two lists element by element.
    for (int n = a; n <= b; ++n) out.push_back(stemA + std::to_string(n));
    return true;
}

// The inverse of expandSounds for messages. Showing just the first and last name is enough because
// both sources of these lists number their sounds without gaps.
std::string soundsText(const std::vector<std::string>& sounds) {
    if (sounds.empty()) return "-";
    if (sounds.size() == 1) return sounds.front();
    return sounds.front() + ".." + sounds.back();
}

}  // namespace

const std::vector<ActivityKind>& activityKinds() {
    // The order matters beyond lookups: lessonSounds lists a lesson's sounds in it. The number in
    // each entry is the highest variant that check accepts, and check also wants every variant up
    // to it held by some lesson.
    static const std::vector<ActivityKind> kinds = {
        {"qingjing", "Qingjing", 12}, {"tanmi1", "TanMi1", 25}, {"tanmi2", "TanMi2", 27},
        {"game1", "Game1", 28},       {"game2", "Game2", 28},   {"game3", "Game3", 28},
        {"game4", "Game4", 24},       {"game5", "Game5", 1},    {"baobao", "Baobao", 28},
    };
    return kinds;
}

// The pointer leads into the static table and stays valid for the rest of the program.
const ActivityKind* findActivityKind(std::string_view module) {
    for (const auto& k : activityKinds())
        if (module == k.module) return &k;
    return nullptr;
}

// A module and variant without a table row give an empty list, which corresponds to "-" in the
// SOUNDS column.
std::vector<std::string> variantSounds(std::string_view module, int variant) {
    std::vector<std::string> out;
    for (const auto& s : kNumberedSounds)
        if (module == s.module && variant == s.variant)
            for (int n = 1; n <= s.count; ++n)
                out.push_back(std::string(s.label) + "_Sd" + std::to_string(n));
    return out;
}

const std::vector<std::string>& sharedSoundNames() {
    static const std::vector<std::string> names = {"Qingjing_Title", "TanMi_Title", "Game_Title",
                                                   "Baobao_Title",   "Sd_Mubiao",   "Sd_DJ"};
    return names;
}

// `lesson` and `module` may be written even when the result is false, so callers must look at the
// result first. The lesson number is not held against the course's range here.
bool lessonModulePath(const fs::path& rel, int& lesson, std::string& module) {
    std::vector<std::string> parts;
    for (const auto& p : rel) parts.push_back(p.string());
    if (parts.size() != 3 || parts[0] != "Volume6" || parts[1].rfind("lession", 0) != 0) return false;
    // 7 is the length of "lession", the folder prefix tested above; what follows must be a number
    // to its end, so "lession12" gives 12 and "lession12b" is refused.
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
    // With `<=`, text that ends in a newline yields one more, empty line, which is skipped below.
    // The loop ends because `pos` is set one past the end of the last line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const auto w = words(line);
        // Skipped lines have been counted already, so the numbers in messages match the file.
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() != 4) {
            diag.error(file, lineNo, "a row has four columns: LESSON MODULE VARIANT SOUNDS");
            continue;
        }
        CourseMapRow row;
        row.line = lineNo;
        row.module = std::string(w[1]);
        if (!readInt(w[0], row.lesson)) {
            diag.error(file, lineNo, "lesson '" + std::string(w[0]) + "' is not a number");
            continue;
        }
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
        // The first row for a lesson and module wins and the later one is dropped. `twin` points
        // into rows_, so it must not be used after the push below.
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

// The pointer is valid as long as the map lives and its rows do not change. Null means that the
// lesson has no such module.
const CourseMapRow* CourseMap::find(int lesson, std::string_view module) const {
    for (const auto& r : rows_)
        if (r.lesson == lesson && r.module == module) return &r;
    return nullptr;
}

void CourseMap::check(Diagnostics& diag) const {
    for (const auto& r : rows_) {
        // Not null: parse is what fills rows_, and it refuses modules that are not in the kinds
        // table.
        const ActivityKind* kind = findActivityKind(r.module);
        const std::string where = "lesson " + std::to_string(r.lesson) + " " + r.module;
        if (r.lesson < 1 || r.lesson > kCourseLessons)
            diag.error(file_, r.line, "lesson " + std::to_string(r.lesson) + " is not one of 1 to 28");
        if (r.variant < 1 || r.variant > kind->variants) {
            diag.error(file_, r.line,
                       where + ": variant " + std::to_string(r.variant) + " is not one of 1 to " +
                           std::to_string(kind->variants));
            // A variant out of range has no sounds to compare with, so a second message about its
            // SOUNDS column would only mislead.
            continue;
        }
        const auto plays = variantSounds(r.module, r.variant);
        if (plays != r.sounds)
            diag.error(file_, r.line,
                       where + " variant " + std::to_string(r.variant) + " plays " + soundsText(plays) +
                           ", not " + soundsText(r.sounds));
    }

    for (int lesson = 1; lesson <= kCourseLessons; ++lesson) {
        const std::string name = "lesson " + std::to_string(lesson);
        for (const char* module : {"qingjing", "tanmi1", "tanmi2", "game1", "game2", "game3", "baobao"})
            if (!find(lesson, module)) diag.error(file_, 0, name + " has no " + module);
        const CourseMapRow* game3 = find(lesson, "game3");
        const CourseMapRow* game4 = find(lesson, "game4");
        const CourseMapRow* game5 = find(lesson, "game5");
        // Stays false when the lesson has no game3. The game4 rules below also test game3 itself,
        // so a missing game3 gives its own error and no further one about game4.
        const bool chainEnds = game3 && game3->variant == kGame3WithoutNext;
        if (game3 && chainEnds && game4)
            diag.error(file_, game4->line,
                       name + " has a game4, but its game3 variant " + std::to_string(kGame3WithoutNext) +
                           " has no next button");
        if (game3 && !chainEnds && !game4) diag.error(file_, 0, name + " has no game4");
        // Also false when there is no game4, so a game5 without a game4 is an error as well.
        const bool leadsOn = game4 && game4->variant == kGame4WithNext;
        if (leadsOn && !game5)
            diag.error(file_, game4->line,
                       name + " has no game5, but its game4 variant " + std::to_string(kGame4WithNext) +
                           " leads to one");
        if (game5 && !leadsOn)
            diag.error(file_, game5->line,
                       name + " has a game5, but only game4 variant " + std::to_string(kGame4WithNext) +
                           " leads to one");
    }

    // Together with one row per lesson and module this is tight for the larger kinds: game1 has 28
    // variants for 28 lessons, so a map that passes uses each of them exactly once, while tanmi1
    // with 25 leaves room for repeats.
    for (const auto& kind : activityKinds()) {
        std::set<int> held;
        for (const auto& r : rows_)
            if (r.module == kind.module) held.insert(r.variant);
        for (int v = 1; v <= kind.variants; ++v)
            if (!held.count(v))
                diag.error(file_, 0,
                           std::string("no lesson holds ") + kind.module + " variant " + std::to_string(v));
    }
}

std::vector<std::string> CourseMap::lessonSounds(int lesson) const {
    // The two menu sounds belong to no row of the map, so they are listed even for a lesson
    // without rows.
    std::vector<std::string> out = {"Caidan_Intro", "Caidan_Mubiao"};
    for (const auto& kind : activityKinds()) {
        const CourseMapRow* row = find(lesson, kind.module);
        // Not every lesson has a game4 or game5; an absent kind adds neither its introduction nor
        // numbered sounds.
        if (!row) continue;
        out.push_back(std::string(kind.introLabel) + "_Intro");
        out.insert(out.end(), row->sounds.begin(), row->sounds.end());
    }
    return out;
}

}  // namespace tally::build
