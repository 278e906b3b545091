/*
 * Checks the course map, the table that gives each lesson its modules, their variants and their
 * sounds, both as shipped in content/course and in altered copies. CourseMap::parse reports rows
 * that it cannot read and check() the rules between rows, both into the same Diagnostics. Further
 * tests hold the map against the sound sources on disk and read the lesson list beside it. The
 * last one runs buildContent with the map among the sources, to see that lesson modules are
 * compared with it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildFixture.h"
#include "builder/ContentBuilder.h"
#include "builder/CourseMap.h"
#include "builder/SoundMaker.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;
using testing::BuildFixture;
using testing::messages;

// Points into the source tree, so these tests judge the shipped course files themselves and fail
// when an edit there breaks a rule.
const fs::path kContent = fs::path(TALLY_SOURCE_DIR) / "content";

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void. After a
// failed read the callers go on with whatever text there is, and the failure is already recorded.
std::string courseMapText() {
    std::string text;
    EXPECT_TRUE(readFileText(kContent / "course" / "map.tsv", text));
    return text;
}

TEST(CourseMap, TheCourseMapFitsTheCourse) {
    Diagnostics diag;
    CourseMap map = CourseMap::parse(courseMapText(), "map.tsv", diag);
    map.check(diag);
    // Counts every message, not only errors, so a warning about the shipped map fails the test
    // too.
    EXPECT_EQ(diag.all().size(), 0u) << messages(diag);
    // 28 lessons of eight chain modules; one lesson ends after game3, one goes on to game5.
    EXPECT_EQ(map.rows().size(), 28u * 8u);
}

// Every sound that the map implies has a narration script (or a recorded
// or synthesised sound) in the content sources.
TEST(CourseMap, EverySoundTheMapImpliesHasASource) {
    Diagnostics diag;
    CourseMap map = CourseMap::load(kContent / "course" / "map.tsv", diag);
    ASSERT_FALSE(diag.hasErrors()) << messages(diag);
    auto hasSource = [](const fs::path& folder, const std::string& name) {
        for (const char* ext : {".say", ".sfx", ".mp3"})
            if (fs::exists(folder / (name + ext))) return true;
        return false;
    };
    // Missing sounds are gathered and printed together at the end, so one run shows the whole list
    // of what is still to be written.
    std::vector<std::string> missing;
    const fs::path shared = kContent / "Volume6" / "Shared" / "Sounds";
    for (const auto& name : sharedSoundNames())
        if (!hasSource(shared, name)) missing.push_back("Shared/Sounds/" + name);
    // Lesson sounds are looked up in the lesson's own Sounds folder, so a name used by two lessons
    // needs a source in each of them.
    for (int lesson = 1; lesson <= kCourseLessons; ++lesson) {
        const std::string folder = "lession" + std::to_string(lesson);
        for (const auto& name : map.lessonSounds(lesson))
            if (!hasSource(kContent / "Volume6" / folder / "Sounds", name))
                missing.push_back(folder + "/Sounds/" + name);
    }
    std::string list;
    for (const auto& m : missing) list += m + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a source:\n" << list;
}

// The lesson list that the shell's buttons and menus show: lessons 1 to 28 in
// order, each with a title and a topic.
TEST(CourseMap, TheLessonListHasEveryLessonInOrder) {
    std::string text;
    ASSERT_TRUE(readFileText(kContent / "course" / "lessons.tsv", text));
    int expected = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts: it runs to the end of the text, and pos then
        // passes the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // tab2 is npos when either tab is missing, so this one check covers both, and the
        // positions below can be used.
        ASSERT_NE(tab2, std::string::npos) << line;
        // Compared as text, so a gap, a repeated lesson, a wrong order or a number written as "01"
        // all fail.
        EXPECT_EQ(line.substr(0, tab1), std::to_string(expected)) << line;
        // Two neighbouring tabs mean an empty title. In "1\tA\tB" the tabs are at 1 and 3, and 3 >
        // 2 leaves room for one character; the topic starts at 4, below the size of 5.
        EXPECT_GT(tab2, tab1 + 1) << "no title: " << line;
        EXPECT_LT(tab2 + 1, line.size()) << "no topic: " << line;
        // A third tab would be a fourth column.
        EXPECT_EQ(line.find('\t', tab2 + 1), std::string::npos) << line;
        ++expected;
    }
    // `expected` is one past the last lesson read, so 28 lessons leave it at 29.
    EXPECT_EQ(expected - 1, kCourseLessons);
}

TEST(CourseMap, LessonSoundsFollowTheChainAndTheVariants) {
    // A fragment of a map is enough here because only parse() runs; check() would report the
    // lessons and modules that are absent.
    const std::string map =
        "1 qingjing 9 Qingjing_Sd1..Qingjing_Sd6\n"
        "1 game3 17 -\n"
        "2 game4 17 -\n"
        "2 game5 1 -\n";
    Diagnostics diag;
    CourseMap m = CourseMap::parse(map, "m.tsv", diag);
    ASSERT_EQ(diag.all().size(), 0u) << messages(diag);
    // The two Caidan sounds come first although the fragment has no caidan row. A range is spelled
    // out name by name after the module's intro, and a "-" leaves the intro alone, as for game3.
    EXPECT_EQ(m.lessonSounds(1),
              (std::vector<std::string>{"Caidan_Intro", "Caidan_Mubiao", "Qingjing_Intro", "Qingjing_Sd1",
                                        "Qingjing_Sd2", "Qingjing_Sd3", "Qingjing_Sd4", "Qingjing_Sd5",
                                        "Qingjing_Sd6", "Game3_Intro"}));
    EXPECT_EQ(m.lessonSounds(2),
              (std::vector<std::string>{"Caidan_Intro", "Caidan_Mubiao", "Game4_Intro", "Game5_Intro"}));
    // variantSounds takes only a module and a variant, without a map; check() compares rows with
    // such sets, as the cases on lesson 5 and lesson 3 below show.
    EXPECT_EQ(variantSounds("tanmi1", 20),
              (std::vector<std::string>{"TanMi1_Sd1", "TanMi1_Sd2", "TanMi1_Sd3"}));
    EXPECT_TRUE(variantSounds("tanmi2", 20).empty());
}

// Each case changes one thing of the real map; the change must be reported.
TEST(CourseMap, FaultsOfTheMapAreReported) {
    // An empty replacement deletes the row, and an empty row appends the replacement at the end of
    // the map.
    struct Case {
        const char* row;  // a row of the real map, "" to append
        const char* replacement;
        const char* expected;
    };
    // The first two cases make the same edit, since one lost row breaks two rules: the lesson
    // lacks a module, and no lesson is left with that variant. The rows on game4 and game5 test
    // the chain in both directions, a module that nothing leads to and a next button that leads
    // nowhere. The last two give sound ranges that run backwards or mix two modules' names.
    const Case cases[] = {
        {"7\ttanmi2\t10\t-\n", "", "lesson 7 has no tanmi2"},
        {"7\ttanmi2\t10\t-\n", "", "no lesson holds tanmi2 variant 10"},
        {"4\tgame1\t23\t-\n", "4\tgame1\t22\t-\n", "no lesson holds game1 variant 23"},
        {"", "20\tgame4\t3\t-\n", "lesson 20 has a game4, but its game3 variant 17 has no next button"},
        {"21\tgame4\t3\t-\n", "", "lesson 21 has no game4"},
        {"10\tgame5\t1\t-\n", "", "lesson 10 has no game5, but its game4 variant 17 leads to one"},
        {"", "11\tgame5\t1\t-\n", "lesson 11 has a game5, but its game4 variant 18 has no next button to it"},
        {"5\ttanmi1\t10\tTanMi1_Sd1..TanMi1_Sd5\n", "5\ttanmi1\t10\t-\n",
         "lesson 5 tanmi1 variant 10 plays TanMi1_Sd1..TanMi1_Sd5, not -"},
        {"3\tqingjing\t3\t-\n", "3\tqingjing\t3\tQingjing_Sd1\n", "plays -, not Qingjing_Sd1"},
        {"1\tgame4\t23\t-\n", "1\tgame4\t25\t-\n", "variant 25 is not one of 1 to 24"},
        {"", "29\tbaobao\t1\t-\n", "lesson 29 is not one of 1 to 28"},
        {"", "2\tqingjing\t5\t-\n", "lesson 2 has qingjing already"},
        {"", "2\tgame6\t1\t-\n", "unknown module 'game6'"},
        {"", "2\tgame1\t9\n", "four columns"},
        {"", "x\tgame1\t9\t-\n", "lesson 'x' is not a number"},
        {"", "2\tgame1\tnine\t-\n", "variant 'nine' is not a number"},
        {"", "2\ttanmi1\t4\tTanMi1_Sd5..TanMi1_Sd1\n", "are not '-'"},
        {"", "2\ttanmi1\t4\tTanMi1_Sd1..Game1_Sd3\n", "are not '-'"},
    };
    const std::string real = courseMapText();
    for (const auto& c : cases) {
        std::string text = real;
        if (*c.row) {
            const size_t at = text.find(c.row);
            // Without this a row that has since been edited in the real map would go unnoticed as
            // the cause, and replace() would throw on npos.
            ASSERT_NE(at, std::string::npos) << "the map has no row " << c.row;
            text.replace(at, std::string(c.row).size(), c.replacement);
        } else {
            // Relies on the real map ending in a newline; otherwise the new row would join the
            // last one.
            text += c.replacement;
        }
        Diagnostics diag;
        CourseMap::parse(text, "map.tsv", diag).check(diag);
        // Looks for the expected message among others, because one change may break several rules.
        EXPECT_TRUE(diag.contains(c.expected)) << c.expected << "\n" << messages(diag);
    }
}

TEST(CourseMap, LessonModulePaths) {
    struct Case {
        const char* path;
        bool lessonModule;
        int lesson;
        const char* module;
    };
    // A lesson module is a .tsrc file directly in a lession folder with a number. Each refused
    // path misses one part of that: a folder too deep, a name without a number, another folder,
    // another ending, or no lesson folder at all.
    const Case cases[] = {
        {"Volume6/lession12/game3.tsrc", true, 12, "game3"},
        {"Volume6/lession1/caidan.tsrc", true, 1, "caidan"},
        {"Volume6/lession12/Sounds/game3.tsrc", false, 0, ""},
        {"Volume6/lessionX/game3.tsrc", false, 0, ""},
        {"Volume6/Shared/game3.tsrc", false, 0, ""},
        {"Volume6/lession3/game3.say", false, 0, ""},
        {"start.tsrc", false, 0, ""},
    };
    for (const auto& c : cases) {
        int lesson = 0;
        std::string module;
        EXPECT_EQ(lessonModulePath(c.path, lesson, module), c.lessonModule) << c.path;
        // For a refused path only the return value is checked, not what the two output arguments
        // then hold.
        if (c.lessonModule) {
            EXPECT_EQ(lesson, c.lesson) << c.path;
            EXPECT_EQ(module, c.module) << c.path;
        }
    }
}

// The builder reads the course map beside the sources: it warns about a
// lesson module whose variant is not the map's, and fails on a broken map.
TEST(CourseMap, TheBuilderHoldsLessonModulesAgainstTheMap) {
    BuildFixture fx("coursemap");
    // Makes no clip: this test needs the classes only for their names and variants.
    auto factory = [](const module::ClassArgs&) -> stage::ClipPtr { return nullptr; };
    std::vector<std::string> numbers;
    // The classes accept variants 1 to 28, so variant 12 below is valid for its class and only the
    // map can object to it.
    for (int v = 1; v <= 28; ++v) numbers.push_back(std::to_string(v));
    fx.classes.add("Codes.qingjing", factory, numbers);
    fx.classes.add("Codes.game4", factory, numbers);
    auto module = [](const char* cls, const char* variant) {
        return std::string("root Main\nvariant ") + variant + "\nsymbol Main class=" + cls + "\nend\n";
    };
    fx.write("course/map.tsv", courseMapText());
    fx.write("Volume6/lession3/qingjing.tsrc", module("Codes.qingjing", "3"));   // as the map says
    fx.write("Volume6/lession5/qingjing.tsrc", module("Codes.qingjing", "12"));  // the map says 7
    fx.write("Volume6/lession20/game4.tsrc", module("Codes.game4", "3"));        // lesson 20 has none
    Diagnostics diag;
    BuildSummary s = buildContent(fx.options(), diag);
    EXPECT_EQ(s.errors, 0) << messages(diag);
    EXPECT_EQ(s.warnings, 2) << messages(diag);
    EXPECT_TRUE(diag.contains(
        "lession5/qingjing.tsrc:2: warning: variant 12 differs from the course map, which gives lesson 5 "
        "qingjing variant 7"))
        << messages(diag);
    EXPECT_TRUE(diag.contains("lession20/game4.tsrc:2: warning: the course map has no lesson 20 game4"));
    // A mismatch with the map is only a warning, so all three modules are still written.
    EXPECT_EQ(s.modulesBuilt, 3);

    const std::string real = courseMapText();
    const auto lastLine = std::count(real.begin(), real.end(), '\n');
    fx.write("course/map.tsv", real + "2 game6 1 -\n");
    Diagnostics broken;
    s = buildContent(fx.options(), broken);
    // Only a lower bound, since a broken map may bring further errors; the message checked next is
    // the one that matters.
    EXPECT_GT(s.errors, 0);
    EXPECT_TRUE(
        broken.contains("map.tsv:" + std::to_string(lastLine + 1) + ": error: unknown module 'game6'"))
        << messages(broken);
}

}  // namespace
}  // namespace tally::build
