/*
 * Builds small source trees with buildContent and checks three results against each other: the
 * returned BuildSummary, the diagnostics and the files left in the output folder. Tests with their
 * own sources write them through a BuildFixture and pass its options; the example test reads the
 * repository's content folder and borrows the fixture only for its output. Where a build should
 * succeed, its error count is asserted before any product is opened, with the messages printed on
 * failure. The cache test runs several builds on one fixture, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "BuildFixture.h"
#include "builder/ContentBuilder.h"
#include "builder/ProgramClasses.h"
#include "builder/SoundMaker.h"
#include "module/ModuleReader.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;
using testing::BuildFixture;
using testing::messages;

// The example of content/ with the program's own classes and table.
TEST(ContentBuild, TheExampleModuleBuildsAndReadsBack) {
    BuildFixture fx("example");
    const auto classes = programClasses();
    BuildOptions o;
    o.sourceDir = fs::path(TALLY_SOURCE_DIR) / "content";
    o.outputDir = fx.output();
    // The sounds that the content target of this build folder has made: the
    // course's narration is not spoken again for every run of this test.
    o.soundCache = fs::path(TALLY_BINARY_DIR) / "content" / kCacheFolder / "sounds";
    // The options keep a pointer, so `classes` has to stay alive until buildContent returns.
    o.classes = &classes;
    Diagnostics diag;
    BuildSummary s = buildContent(o, diag);
    ASSERT_EQ(s.errors, 0) << messages(diag);
    EXPECT_EQ(s.warnings, 0) << messages(diag);
    // A lower bound, so that further modules in content/ do not break the test.
    EXPECT_GE(s.modulesBuilt, 1);

    auto read = module::readModuleFile(fx.output() / "examples" / "example.tmod");
    ASSERT_TRUE(read.ok()) << read.error;
    const auto& m = *read.data;
    EXPECT_EQ(m.width, 1024);
    EXPECT_EQ(m.height, 768);
    const auto* root = m.findSymbol(m.rootSymbol);
    // findSymbol gives a pointer that is dereferenced below, so a missing root has to end the test
    // here.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->className, "Codes.Example");
    std::vector<std::string> names;
    for (const auto& p : root->frames[0].placements) names.push_back(p.name);
    for (const char* child : {"btnGo", "mcStar", "txt"})
        EXPECT_NE(std::find(names.begin(), names.end(), child), names.end()) << child;

    const auto* star = m.findSymbol("Star");
    ASSERT_TRUE(star);
    // Labels count frames from 1 while the frames vector counts from 0: "done" is on frame 2,
    // which is frames[1] below.
    EXPECT_EQ(star->labels, (std::vector<std::pair<std::string, int>>{{"idle", 1}, {"done", 2}}));
    EXPECT_EQ(star->frames.size(), 12u);
    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_EQ(m.sounds[0].name, "jingle");
    EXPECT_GT(m.sounds[0].durationMs, 500);
    // A frame lists its sounds as indexes into m.sounds, so 0 is the jingle checked above.
    EXPECT_EQ(star->frames[1].sounds, std::vector<std::uint32_t>{0});  // the first frame of "done"
    EXPECT_EQ(m.findSymbol("GoButton")->frames.size(), 2u);

    // The layout of the content root: the click sound of the shared folder.
    EXPECT_TRUE(fs::is_regular_file(fx.output() / "Volume6" / "Shared" / "Sounds" / "Sd_DJ.mp3"));
    EXPECT_TRUE(fs::is_regular_file(fx.output() / "examples" / "Sounds" / "Example_Intro.mp3"));
}

// Four builds in a row: a first one that makes everything, one with nothing changed, one with a
// changed effect, and one into a new folder that borrows the first folder's sound cache. Each
// build gets its own Diagnostics, so a failure prints only the messages of that build.
TEST(ContentBuild, SecondBuildTakesEverythingFromTheCache) {
    BuildFixture fx("cache");
    fx.write(
        "art/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><circle cx="2" cy="2" r="2"/></svg>)");
    fx.write("fx/ping.sfx", "tone 0.05 sine 880 gain=-12\n");
    fx.write("Volume6/lession1/Sounds/Game1_Intro.say", "# intro\n小朋友好\n");
    // Art and sound paths are relative to the module's own folder: from Volume6/lession1, ../../
    // leads back to the source root.
    fx.write("Volume6/lession1/game1.tsrc", R"(root Main
art dot ../../art/dot.svg
sound ping sfx=../../fx/ping.sfx
sound hi speak="你好"
symbol Main
  place art=dot
  play ping
  play hi
end
)");
    Diagnostics first;
    BuildSummary a = buildContent(fx.options(), first);
    ASSERT_EQ(a.errors, 0) << messages(first);
    EXPECT_EQ(a.modulesBuilt, 1);
    // The three sounds are the effect ping, the spoken hi and the script Game1_Intro. Only the
    // script lies in a Sounds folder, and it gives the one separate sound file.
    EXPECT_EQ(a.soundsMade, 3);
    EXPECT_EQ(a.soundFiles, 1);
    const fs::path module = fx.output() / "Volume6" / "lession1" / "game1.tmod";
    const fs::path intro = fx.output() / "Volume6" / "lession1" / "Sounds" / "Game1_Intro.mp3";
    ASSERT_TRUE(fs::is_regular_file(module));
    ASSERT_TRUE(fs::is_regular_file(intro));
    // Taken before the second build, to show afterwards that the file was left alone.
    const auto introTime = fs::last_write_time(intro);

    Diagnostics second;
    BuildSummary b = buildContent(fx.options(), second);
    ASSERT_EQ(b.errors, 0) << messages(second);
    EXPECT_EQ(b.modulesBuilt, 0);
    EXPECT_EQ(b.modulesUpToDate, 1);
    EXPECT_EQ(b.soundsMade, 0);
    EXPECT_EQ(fs::last_write_time(intro), introTime);  // unchanged output is not rewritten

    // A changed effect makes that one sound again and rebuilds the module.
    fx.write("fx/ping.sfx", "tone 0.05 sine 990 gain=-12\n");
    Diagnostics third;
    BuildSummary c = buildContent(fx.options(), third);
    ASSERT_EQ(c.errors, 0) << messages(third);
    EXPECT_EQ(c.modulesBuilt, 1);
    EXPECT_EQ(c.soundsMade, 1);
    // The two sounds that did not change: hi and Game1_Intro.
    EXPECT_EQ(c.soundsCached, 2);

    auto read = module::readModuleFile(module);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.data->sounds.size(), 2u);
    EXPECT_GT(read.data->sounds[1].durationMs, 100);  // the spoken "你好"
    // The indexes follow the order of the sound lines in the source, ping then hi, and both play
    // on the first frame.
    EXPECT_EQ(read.data->symbols[0].frames[0].sounds, (std::vector<std::uint32_t>{0, 1}));

    // A second output folder that shares the sound cache makes no sound again.
    BuildOptions elsewhere = fx.options();
    elsewhere.outputDir = fx.root() / "out2";
    // The folder that the builds above filled by default, below their own output folder.
    elsewhere.soundCache = fx.output() / kCacheFolder / "sounds";
    Diagnostics fourth;
    BuildSummary d = buildContent(elsewhere, fourth);
    ASSERT_EQ(d.errors, 0) << messages(fourth);
    // The new output folder holds no module yet, so the module is built again although its three
    // sounds all come from the cache.
    EXPECT_EQ(d.modulesBuilt, 1);
    EXPECT_EQ(d.soundsMade, 0);
    EXPECT_EQ(d.soundsCached, 3);
    EXPECT_TRUE(
        fs::is_regular_file(elsewhere.outputDir / "Volume6" / "lession1" / "Sounds" / "Game1_Intro.mp3"));
}

// Two modules with different faults beside a good one: one build must report both faults and still
// write ok.tmod. In a.tsrc the class looks up children that the empty symbol lacks, and the
// message points at the symbol's line; in b.tsrc the stage height is a word.
TEST(ContentBuild, FailingModulesAreReportedTogetherAndNotWritten) {
    BuildFixture fx("fail");
    fx.write("a.tsrc", "root Main\nsymbol Main class=Codes.Example\nend\n");
    fx.write("b.tsrc", "root Main\nstage 1024 wide\nsymbol Main\nend\n");
    fx.write("ok.tsrc", "root Main\nsymbol Main\nend\n");
    Diagnostics diag;
    BuildSummary s = buildContent(fx.options(), diag);
    // All three sources are counted as modules, but only ok.tsrc as built.
    EXPECT_EQ(s.modules, 3);
    EXPECT_EQ(s.modulesBuilt, 1);
    EXPECT_TRUE(diag.contains("a.tsrc:2: error: symbol 'Main' of class Codes.Example has no child 'btnGo'"))
        << messages(diag);
    EXPECT_TRUE(diag.contains("has no child 'txt'"));
    EXPECT_TRUE(diag.contains("b.tsrc:2: error: bad stage size"));
    EXPECT_FALSE(fs::exists(fx.output() / "a.tmod"));
    EXPECT_TRUE(fs::exists(fx.output() / "ok.tmod"));
    EXPECT_NE(s.line(fx.output()).find("FAILED"), std::string::npos);
}

TEST(ContentBuild, SoundSourcesAreChecked) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Sounds/a.sfx", "tone 0.1 sine 99999\n", "a.sfx:1: error: bad frequency '99999'"},
        {"Sounds/b.sfx", "tone 0.1 sine 440\ntone 0.1 sine 440 gain=3\n",
         "b.sfx:2: error: gain=3 is outside"},
        {"Sounds/c.sfx", "tone 0.1 sine 440; rm -rf /\n", "c.sfx:1: error: expected: tone SECONDS"},
        {"Sounds/d.sfx", "beep 1\n", "d.sfx:1: error: unknown sound piece 'beep'"},
        {"Sounds/e.say", "# only a comment\n", "e.say: error: the narration script has no text"},
        {"Sounds/f.say", "@speed 9000\n你好\n", "f.say:1: error: bad directive '@speed 9000'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fixture for each case, so that a message can only come from that case's file.
        BuildFixture fx("sounds");
        fx.write(c.file, c.text);
        Diagnostics diag;
        buildContent(fx.options(), diag);
        EXPECT_TRUE(diag.contains(c.expected)) << messages(diag);
    }
}

TEST(ContentBuild, MissingSoundToolsFailWithAClearMessage) {
    BuildFixture fx("no-tools");
    fx.write("Sounds/click.sfx", "tone 0.05 sine 880\n");
    const char* old = std::getenv("PATH");
    // Copied at once, because the setenv below may invalidate the string that getenv returned.
    const std::string saved = old ? old : "";
    setenv("PATH", (fx.root() / "empty-bin").c_str(), 1);
    Diagnostics diag;
    BuildSummary s = buildContent(fx.options(), diag);
    // Put back before the checks, and with no ASSERT in between that could leave early: the
    // environment belongs to the whole process, and later tests need the tools.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(s.errors, 1);
    EXPECT_TRUE(diag.contains(
        "click.sfx: error: sox is not installed; it synthesises sound effects and measures sounds (Debian "
        "package sox)"))
        << messages(diag);
}

}  // namespace
}  // namespace tally::build
