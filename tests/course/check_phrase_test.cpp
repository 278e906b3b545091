// The course asks for the check button in one short phrase: every built
// activity module that shows a check button says it in its introduction,
// once, and no module without one says it. The introductions are read from
// their narration scripts (content/Volume6/lessionN/Sounds/*_Intro.say).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/BuiltLessonTest.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

const std::string kCheckPhrase = "做好了点绿色的勾";

// The spoken text of a narration script: its lines without comments and
// settings.
std::string spoken(const fs::path& script) {
    std::ifstream in(script);
    std::string text, line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line[0] != '@') text += line;
    return text;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The introduction's sound name of a module kind ("game2" -> "Game2_Intro").
std::string introOf(const std::string& kind) {
    if (kind == "tanmi1") return "TanMi1_Intro";
    if (kind == "tanmi2") return "TanMi2_Intro";
    std::string name = kind;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + "_Intro";
}

// A check button that a child can see and press: shown, and on the screen.
bool visibleCheck(const stage::Clip& root) {
    auto check = root.childByName("btnCheck");
    if (!check || !check->visible() || check->alpha() <= 0) return false;
    return check->x() >= 0 && check->x() <= 1024 && check->y() >= 0 && check->y() <= 768;
}

class CheckPhraseTest : public BuiltLessonTest {
protected:
    ModuleRoots roots{registry};
};

TEST_F(CheckPhraseTest, EveryModuleWithAVisibleCheckButtonSaysThePhraseAndNoOtherDoes) {
    Codes::registerClasses(registry);
    const fs::path content = fs::path(TALLY_BINARY_DIR) / "content" / "Volume6";
    const fs::path sources = fs::path(TALLY_SOURCE_DIR) / "content" / "Volume6";
    int withCheck = 0, without = 0;
    for (const char* kind :
         {"qingjing", "tanmi1", "tanmi2", "game1", "game2", "game3", "game4", "game5", "baobao"})
        for (const MappedModule& m : mappedModules(kind)) {
            const std::string lesson = "lession" + std::to_string(m.lesson);
            SCOPED_TRACE(lesson + " " + kind + " (variant " + m.variant + ")");
            auto root = roots.root(content / lesson / (std::string(kind) + ".tmod"));
            ASSERT_TRUE(root);
            const fs::path script = sources / lesson / "Sounds" / (introOf(kind) + ".say");
            ASSERT_TRUE(fs::exists(script))
                << script << " (a recorded introduction needs its text checked by ear)";
            const size_t said = occurrences(spoken(script), kCheckPhrase);
            if (visibleCheck(*root)) {
                ++withCheck;
                EXPECT_EQ(said, 1u) << "a module with a check button asks for it once";
            } else {
                ++without;
                EXPECT_EQ(said, 0u) << "a module without a check button never asks for one";
            }
        }
    EXPECT_GT(withCheck, 0);
    EXPECT_GT(without, 0);
}

}  // namespace
}  // namespace tally::enginetest
