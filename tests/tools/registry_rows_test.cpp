// The classes the program registers, as the builder sees them: every kind
// of the course table with all its variants, and the children each class
// asks for, watched by the probe that the builder requires them from.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codes/activities/Kinds.h"
#include "Vemora/ChildProbe.h"
#include "builder/ProgramClasses.h"

namespace tally::build {
namespace {

using Paths = std::set<std::string>;

// The program registers every variant of every kind, and each looks up at
// least the standard buttons of its kind as that variant changes them.
TEST(RegistryRows, EveryVariantIsRegisteredAndLooksUpItsButtons) {
    const auto program = programClasses();
    Vemora::ChildProbe probe(program);
    int checked = 0;
    for (const auto& kind : Codes::courseKinds()) {
        ASSERT_TRUE(program.knows(kind.className())) << kind.className();
        std::vector<std::string> numbers;
        for (const auto& v : Codes::variantFacts(kind)) numbers.push_back(v.number);
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(program.variants(kind.className()), numbers) << kind.className();
        for (const auto& v : Codes::variantFacts(kind)) {
            const Paths& needed = probe.of(kind.className(), v.number).required;
            for (Codes::StdButton b : v.kind.buttons)
                EXPECT_TRUE(needed.count(Codes::buttonName(b)))
                    << kind.className() << " variant " << v.number << " does not look up "
                    << Codes::buttonName(b);
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}

// What the probe finds for a few classes of each sort: a template row, a
// click script, an own-rule variant, the shell and a lesson menu. A child
// inside a child stands with its parents.
TEST(RegistryRows, TheProbeSeesWhatEachSortOfClassLooksUp) {
    struct Case {
        const char* className;
        const char* variant;
        Paths required;  // among others
        Paths optional;
    };
    const Case cases[] = {
        // A template row: eight tiles, eight slots and links between pairs.
        {"Codes.game1", "8", {"btnN0", "btnN7", "area0", "area7", "btnCheck"}, {"btnN0/txt"}},
        // A click script: six buttons that show a picture each.
        {"Codes.qingjing", "9", {"btn0", "btn5", "mc", "btnIntro", "btnReturn"}, {}},
        // An own-rule variant: five choices under a cover.
        {"Codes.tanmi1", "10", {"btn0", "btn4", "cover", "btnRestart", "btnNext"}, {}},
        {"Codes.Index",
         "",
         {"btn0", "btn13", "btnPage1", "btnExit", "lesContainer", "mcAnime/mc1/mc/txt", "mcAnime/mc1",
          "mcLogo"},
         {}},
        {"Codes.caidan", "", {"a1", "a4", "btnBack", "mubiao", "container", "container/host"}, {}},
        {"Codes.Example", "", {"btnGo", "mcStar", "txt"}, {}},
    };
    const auto program = programClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.variant);
        const Vemora::LookedUp found = Vemora::probeChildren(program, c.className, c.variant);
        for (const auto& p : c.required) EXPECT_TRUE(found.required.count(p)) << p;
        for (const auto& p : c.optional) EXPECT_TRUE(found.optional.count(p)) << p;
        EXPECT_FALSE(found.required.count("btnRotate")) << "looked up only where content may leave it out";
    }
    EXPECT_TRUE(Vemora::probeChildren(program, "Codes.nothing", "").required.empty());
}

}  // namespace
}  // namespace tally::build
