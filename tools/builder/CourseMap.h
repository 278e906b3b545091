// The course map (content/course/map.tsv): which variant of each activity
// controller every lesson holds, and the numbered activity sounds that
// variant plays. One row a line, columns separated by tabs or spaces:
//
//   LESSON  MODULE  VARIANT  SOUNDS
//
// MODULE is a module base name (qingjing, tanmi1, tanmi2, game1 .. game5,
// baobao), VARIANT the controller variant's number, SOUNDS "-" or a range of
// numbered sounds, "TanMi1_Sd1..TanMi1_Sd5" (one sound alone: "TanMi1_Sd1").
// '#' starts a comment line.
//
// The builder and the tests read it: `check` holds the map against the
// shape of the course (every lesson's chain, every variant used somewhere,
// the sounds each variant plays), and `lessonSounds` names the narration
// that each lesson folder needs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Codes/activities/Kinds.h"
#include "builder/Diagnostics.h"

namespace tally::build {

inline constexpr int kCourseLessons = 28;

// Every kind of activity module, its variants, their buttons and the
// numbered sounds they narrate come from the course's own table
// (Codes/activities/Kinds.h); the map is held against it.
const Codes::CourseKind* findActivityKind(std::string_view module);

// The numbered activity sounds "<label>_Sd1" .. "<label>_Sd<count>" that a
// variant plays; empty for a variant that plays none.
std::vector<std::string> variantSounds(std::string_view module, int variant);

struct CourseMapRow {
    int lesson = 0;
    std::string module;
    int variant = 0;
    std::vector<std::string> sounds;  // the SOUNDS column, expanded
    int line = 0;
};

class CourseMap {
public:
    static CourseMap parse(std::string_view text, const std::string& file, Diagnostics& diag);
    static CourseMap load(const std::filesystem::path& file, Diagnostics& diag);

    const std::vector<CourseMapRow>& rows() const { return rows_; }
    const CourseMapRow* find(int lesson, std::string_view module) const;

    // Reports every way the map breaks the course's shape as an error:
    // lessons 1 to 28; each lesson with every kind that heads a chain (plays
    // its title) and every kind that the lesson's previous kind leads on to
    // with its next button, and with no kind that nothing leads on to;
    // variants that the kind has, each of them held by some lesson; SOUNDS
    // as the variant narrates them.
    void check(Diagnostics& diag) const;

    // Sound names (without ".mp3") that lesson N's Sounds/ folder needs:
    // menu introduction and objectives, each activity's introduction, and
    // the numbered sounds of its variants.
    std::vector<std::string> lessonSounds(int lesson) const;

private:
    std::string file_;
    std::vector<CourseMapRow> rows_;
};

// Sound names of Volume6/Shared/Sounds/: the four titles, the objectives
// lead-in and the click.
const std::vector<std::string>& sharedSoundNames();

// "Volume6/lession12/game3.tsrc" gives lesson 12 and "game3"; false for any
// other path.
bool lessonModulePath(const std::filesystem::path& rel, int& lesson, std::string& module);

}  // namespace tally::build
