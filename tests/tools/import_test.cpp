/*
 * Writes small source trees through BuildFixture, runs buildContent over them and checks the
 * summary counts, the messages and the .tmod files read back. The fixture puts one shared library
 * at art/lib.tsrc, and the tests add the modules and further libraries that import it. A test that
 * builds more than once does so over the same tree, so a later build meets what the earlier one
 * left behind. The library's line numbers are part of the expected messages, so inserting a line
 * into it shifts them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildFixture.h"
#include "builder/ContentBuilder.h"
#include "module/ModuleLimits.h"
#include "module/ModuleReader.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;
using testing::BuildFixture;
using testing::messages;

// Both dot.svg and spare.svg get this drawing, so a module that wrongly took in the spare art
// shows by its number of shapes, not by their content.
constexpr const char* kDotSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><circle cx="2" cy="2" r="2"/></svg>)";

// A library in a folder of its own: its art path is relative to it. `Card`
// places `Frame` (a library symbol the module never names) and a library
// text; `Unused` and its art must stay out of the module.
constexpr const char* kLibrary = R"(library
art dot dot.svg origin=center
art spare spare.svg
text label "7" size=30
sound pop speak="好"
symbol Frame
  place art=dot scale=3
end
symbol Card class=pexa.ButtonBase
  place symbol=Frame
  place txt text=label
  play pop
end
symbol Unused
  place art=spare
end
)";

// Keeps the messages beside the counts, so that a failed check on a count can print what the build
// reported.
struct Built {
    Diagnostics diag;
    BuildSummary summary;
};

class ImportTest : public ::testing::Test {
protected:
    ImportTest() : fx("import") {
        // kLibrary names this class for Card, and a class the registry does not know is a build
        // error, as the Codes.Nothing case below shows.
        fx.classes.add("pexa.ButtonBase", [](const module::ClassArgs&) -> stage::ClipPtr { return nullptr; });
        fx.write("art/dot.svg", kDotSvg);
        fx.write("art/spare.svg", kDotSvg);
        fx.write("art/lib.tsrc", kLibrary);
    }

    // Builds the whole tree as it stands now. Diagnostics start empty on each call, while the
    // fixture's folders carry over, which is what the rebuild test relies on.
    Built build() {
        Built b;
        b.summary = buildContent(fx.options(), b.diag);
        return b;
    }

    BuildFixture fx;
};

TEST_F(ImportTest, AModuleCarriesWhatItUsesOfALibraryAndNothingElse) {
    fx.write("game/m.tsrc", R"(root Main
import ../art/lib.tsrc
symbol Main
  place btn0 symbol=Card x=100
  place mark art=dot
end
)");
    Built b = build();
    // An assertion rather than an expectation, because the module read back below is of use only
    // after a build without errors.
    ASSERT_EQ(b.summary.errors, 0) << messages(b.diag);
    EXPECT_EQ(b.summary.warnings, 0) << messages(b.diag);
    EXPECT_EQ(b.summary.modules, 1);
    EXPECT_EQ(b.summary.libraries, 1);
    EXPECT_FALSE(fs::exists(fx.output() / "art" / "lib.tmod"));  // a library writes no module

    auto read = module::readModuleFile(fx.output() / "game" / "m.tmod");
    ASSERT_TRUE(read.ok()) << read.error;
    const auto& m = *read.data;
    std::vector<std::string> names;
    for (const auto& s : m.symbols) names.push_back(s.name);
    // Sorted first, so the test fixes which symbols are linked but not their order in the module.
    std::sort(names.begin(), names.end());
    // Main names only Card. Frame has to follow because Card places it, and Unused stays out
    // because nothing reached from Main does.
    EXPECT_EQ(names, (std::vector<std::string>{"Card", "Frame", "Main"}));
    EXPECT_EQ(m.findSymbol("Card")->className, "pexa.ButtonBase");
    EXPECT_EQ(m.shapes.size(), 1u);  // dot only, though placed twice
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0].text, "7");
    // The module has no sound line of its own; pop arrives through the play line inside Card.
    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_EQ(m.sounds[0].name, "pop");
}

TEST_F(ImportTest, FaultsNameTheFileAndLineTheyAreAbout) {
    // The files are written beside the shared library. Each expected string is searched for
    // separately, so one long message can be given in pieces and the text between them goes
    // unchecked.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"a name both local and imported",
         {{"m.tsrc",
           "root Main\nimport art/lib.tsrc\nart dot art/dot.svg\nsymbol Main\n  place art=dot\nend\n"}},
         {"m.tsrc:3: error: art 'dot' is declared both in ", "m.tsrc:3 and in ",
          "art/lib.tsrc:2 (imported)"}},
        {"a name in two libraries",
         {{"b.tsrc", "library\nsymbol Card\nend\n"},
          {"m.tsrc", "root Main\nimport art/lib.tsrc\nimport b.tsrc\nsymbol Main\nend\n"}},
         {"b.tsrc:2: error: symbol 'Card' is declared both in ", "art/lib.tsrc:9 and in ", "b.tsrc:2"}},
        {"an import cycle",
         {{"x.tsrc", "library\nimport y.tsrc\n"},
          {"y.tsrc", "library\nimport x.tsrc\n"},
          {"m.tsrc", "root Main\nimport x.tsrc\nsymbol Main\nend\n"}},
         {"y.tsrc:2: error: import cycle: ", "x.tsrc -> ", "y.tsrc -> "}},
        {"a module importing itself",
         {{"m.tsrc", "root Main\nimport m.tsrc\nsymbol Main\nend\n"}},
         {"m.tsrc:2: error: import cycle: "}},
        {"a missing library",
         {{"m.tsrc", "root Main\nimport nowhere.tsrc\nsymbol Main\nend\n"}},
         {"m.tsrc:2: error: cannot read the library ", "nowhere.tsrc"}},
        {"a module imported as a library",
         {{"other.tsrc", "root Main\nsymbol Main\nend\n"},
          {"m.tsrc", "root Main\nimport other.tsrc\nsymbol Main\nend\n"}},
         {"m.tsrc:2: error: ", "other.tsrc is not a library"}},
        {"a broken library, reported in its file and at the import",
         {{"bad.tsrc", "library\nsymbol S frames=0\nend\n"},
          {"m.tsrc", "root Main\nimport bad.tsrc\nsymbol Main\nend\n"}},
         {"bad.tsrc:2: error: frames=0 is outside", "m.tsrc:2: error: the library ", "bad.tsrc has errors"}},
        {"a library with a root",
         {{"r.tsrc", "library\nroot Main\nrate 30\nsymbol Main\nend\n"}},
         {"r.tsrc:2: error: a library has no 'root'", "r.tsrc:3: error: a library has no 'rate'"}},
        {"a fault inside a used library symbol",
         {{"c.tsrc", "library\nsymbol Odd class=Codes.Nothing\n  place art=nothing\nend\n"},
          {"m.tsrc", "root Main\nimport c.tsrc\nsymbol Main\n  place symbol=Odd\nend\n"}},
         {"c.tsrc:3: error: unknown art 'nothing'", "c.tsrc:2: error: unknown class 'Codes.Nothing'"}},
        {"a required child missing from a library symbol",
         {{"e.tsrc", "library\nsymbol Ex class=Codes.Example\nend\n"},
          {"m.tsrc", "root Main\nimport e.tsrc\nsymbol Main\n  place symbol=Ex\nend\n"}},
         {"e.tsrc:2: error: symbol 'Ex' of class Codes.Example has no child 'btnGo'"}},
        {"an import inside a symbol",
         {{"m.tsrc", "root Main\nsymbol Main\n  import art/lib.tsrc\nend\n"}},
         {"m.tsrc:3: error: unknown statement 'import' in a symbol"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a fixture apart from fx, so the class and the library must be set up
        // again. Without them the cases that import art/lib.tsrc would fail for another reason
        // than the one they test.
        BuildFixture one("import-fault");
        one.classes.add("pexa.ButtonBase",
                        [](const module::ClassArgs&) -> stage::ClipPtr { return nullptr; });
        one.write("art/dot.svg", kDotSvg);
        one.write("art/spare.svg", kDotSvg);
        one.write("art/lib.tsrc", kLibrary);
        for (const auto& [file, text] : c.files) one.write(file, text);
        Diagnostics diag;
        BuildSummary s = buildContent(one.options(), diag);
        EXPECT_GT(s.errors, 0);
        for (const char* e : c.expected) EXPECT_TRUE(diag.contains(e)) << e << "\n" << messages(diag);
        // A fault anywhere among the imports must keep the module from being written, even where
        // m.tsrc has no fault itself.
        EXPECT_FALSE(fs::exists(one.output() / "m.tmod"));
    }
}

TEST_F(ImportTest, ALibraryReachedTwiceIsLinkedOnce) {
    fx.write("a.tsrc", "library\nimport art/lib.tsrc\nsymbol A\n  place symbol=Card\nend\n");
    fx.write("b.tsrc", "library\nimport art/lib.tsrc\nsymbol B\n  place symbol=Card\nend\n");
    fx.write(
        "m.tsrc",
        "root Main\nimport a.tsrc\nimport b.tsrc\nsymbol Main\n  place symbol=A\n  place symbol=B\nend\n");
    Built b = build();
    ASSERT_EQ(b.summary.errors, 0) << messages(b.diag);
    // These are a, b and art/lib.tsrc. The last is reached by two imports but counts once. Meeting
    // Card along two paths is also no name clash, unlike two libraries that each declare a Card.
    EXPECT_EQ(b.summary.libraries, 3);
    auto read = module::readModuleFile(fx.output() / "m.tmod");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data->symbols.size(), 5u);  // Main, A, B, Card, Frame
}

TEST_F(ImportTest, AChangedLibraryRebuildsTheModulesThatImportIt) {
    fx.write("m.tsrc", "root Main\nimport art/lib.tsrc\nsymbol Main\n  place symbol=Frame\nend\n");
    // The control: it imports nothing, so no change to the library may rebuild it.
    fx.write("plain.tsrc", "root Main\nsymbol Main\nend\n");
    Built first = build();
    ASSERT_EQ(first.summary.errors, 0) << messages(first.diag);
    EXPECT_EQ(first.summary.modulesBuilt, 2);

    Built same = build();
    EXPECT_EQ(same.summary.modulesUpToDate, 2);
    EXPECT_EQ(same.summary.librariesUpToDate, 1);

    // An art file of the library that the module uses.
    fx.write(
        "art/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)");
    // Neither m.tsrc nor lib.tsrc has changed here, only a drawing that m reaches through Frame,
    // so checking the source texts alone would miss it.
    Built art = build();
    ASSERT_EQ(art.summary.errors, 0) << messages(art.diag);
    EXPECT_EQ(art.summary.modulesBuilt, 1);

    // The library text itself.
    fx.write("art/lib.tsrc", std::string(kLibrary) + "text more \"8\"\n");
    Built text = build();
    ASSERT_EQ(text.summary.errors, 0) << messages(text.diag);
    // m uses nothing of the added line, yet it is rebuilt: a change to the library's text is
    // enough.
    EXPECT_EQ(text.summary.modulesBuilt, 1);
    EXPECT_EQ(text.summary.modulesUpToDate, 1);
}

// A long chain, each library importing the next and placing its symbol:
// every library is checked once, with what it uses of the next, and a fault
// at the far end is reported once, where it is. The chain nests symbols as
// deep as a module may: Main, the chain, Card and its Frame.
TEST_F(ImportTest, ALongChainIsCheckedLinkByLink) {
    // Main, Card and Frame take three levels and the chain gets the rest. With a limit of 10 there
    // would be 7 links, and 1 + 7 + 2 = 10.
    constexpr int kLength = static_cast<int>(module::ModuleLimits::kNesting) - 3;
    // Rewrites every link, but only the last one's text depends on the flag, so the second build
    // differs from the first by a single line.
    auto writeChain = [&](bool faultAtTheEnd) {
        for (int i = 0; i < kLength; ++i) {
            std::string lib = "library\n";
            if (i + 1 < kLength) lib += "import c" + std::to_string(i + 1) + ".tsrc\n";
            lib += "symbol S" + std::to_string(i) + " class=Codes.Example\n  place btnGo symbol=";
            // Each symbol's required children lie in the next library's symbol.
            lib += i + 1 < kLength ? "S" + std::to_string(i + 1) : "Card";
            // Only the last link imports art/lib.tsrc, yet every link uses Card and label. Names
            // must therefore pass on through imports of imports.
            lib += "\n  place mcStar symbol=Card\n  place txt text=label\nend\n";
            if (i + 1 == kLength)
                lib = "import ../art/lib.tsrc\n" + lib + (faultAtTheEnd ? "bogus line\n" : "");
            fx.write("chain/c" + std::to_string(i) + ".tsrc", lib);
        }
    };
    writeChain(false);
    fx.write("chain/m.tsrc", "root Main\nimport c0.tsrc\nsymbol Main\n  place symbol=S0\nend\n");
    Built b = build();
    ASSERT_EQ(b.summary.errors, 0) << messages(b.diag);
    // The chain's links plus art/lib.tsrc.
    EXPECT_EQ(b.summary.libraries, kLength + 1);
    auto read = module::readModuleFile(fx.output() / "chain" / "m.tmod");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data->symbols.size(), size_t(kLength) + 3);  // Main, the chain, Card, Frame

    writeChain(true);
    Built broken = build();
    const std::string all = messages(broken.diag);
    const std::string fault = "c" + std::to_string(kLength - 1) + ".tsrc:";
    size_t count = 0;
    // Adds one for each message that holds the text, since the comparison gives 0 or 1. A library
    // checked again for each importer would push the count above one.
    for (const auto& d : broken.diag.all())
        count += d.text().find("unknown statement 'bogus'") != std::string::npos;
    EXPECT_EQ(count, 1u) << all;
    EXPECT_NE(all.find(fault), std::string::npos) << all;
    EXPECT_TRUE(broken.diag.contains("c" + std::to_string(kLength - 2) + ".tsrc:2: error: the library "))
        << all;
    // One message at the fault and one at the import next to it. The links further up, and m
    // itself, must add none, or a long chain would bury the cause.
    EXPECT_EQ(broken.diag.all().size(), 2u) << all;
}

}  // namespace
}  // namespace tally::build
