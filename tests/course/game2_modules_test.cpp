// The second game of every lesson that the course map lists, as the content
// builder made it: it starts silent with its label and the buttons of its
// variant, its chain buttons ask for the first and the third game, and
// nothing of its exercise lies under a standard button or under the shell's
// logo and exit button, which stand over every activity. The exercises
// themselves are solved through the real content by the headless scenarios
// (tests/scenarios/lessonN_game2.*).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Vemora/CustomEvent.h"
#include "Vemora/MsgEvent.h"
#include "engine/BuiltLessonTest.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TALLY_BINARY_DIR) / "content";
const std::vector<std::string> kStandardButtons = {"btnIntro", "btnReturn", "btnRestart",
                                                   "btnCheck", "btnPrev",   "btnNext"};

std::string folder(int lesson) {
    return "Volume6/lession" + std::to_string(lesson) + "/";
}

class Game2ModulesTest : public BuiltLessonTest {
protected:
    // A module's root as the file builds it, without starting its controller.
    stage::ClipPtr root(const fs::path& file) { return roots.root(file); }

    ModuleRoots roots{registry};
};

TEST_F(Game2ModulesTest, EveryMappedLessonStartsItsGame2WithItsButtons) {
    const auto modules = mappedModules("game2");
    ASSERT_EQ(modules.size(), 28u);
    const std::vector<std::string> noCheck = {"6", "9", "14", "26"};
    for (const auto& m : modules) {
        SCOPED_TRACE("lesson " + std::to_string(m.lesson) + ", variant " + m.variant);
        startLesson(folder(m.lesson), "game2");
        const size_t soundsBefore = sound.played().size();
        Codes::Controller& game = start("game2");
        EXPECT_EQ(game.crtLes, "Game2");
        EXPECT_EQ(sound.played().size(), soundsBefore) << "game2 plays no title";

        for (const char* b : {"btnIntro", "btnReturn", "btnRestart", "btnPrev", "btnNext"})
            EXPECT_TRUE(game.childByName(b)) << b;
        // A variant without a check shows no check button a child could press.
        const bool checks = std::find(noCheck.begin(), noCheck.end(), m.variant) == noCheck.end();
        EXPECT_EQ(game.childByName("btnCheck") != nullptr, checks);

        std::vector<std::string> asked;
        auto id = stage.listen(Vemora::CustomEvent::LoadSwf, [&](stage::Event& e) {
            asked.push_back(static_cast<Vemora::MsgEvent&>(e).param().url);
        });
        click("btnPrev");
        click("btnNext");
        stage.unlisten(id);
        EXPECT_EQ(asked, (std::vector<std::string>{"game1", "game3"}));

        common.UnloadSwf(loader);
        stage.tick();
    }
}

TEST_F(Game2ModulesTest, NothingOfTheExerciseLiesUnderAButtonOrTheShell) {
    Codes::registerClasses(registry);
    auto shell = root(kContent / "start.tmod");
    ASSERT_TRUE(shell);
    auto logo = shell->childByName("mcLogo"), exit = shell->childByName("btnExit");
    ASSERT_TRUE(logo && exit);

    for (const auto& m : mappedModules("game2")) {
        const fs::path file = kContent / folder(m.lesson) / "game2.tmod";
        SCOPED_TRACE(file.string());
        auto game = root(file);
        if (!game) continue;
        std::vector<stage::NodePtr> buttons;
        for (const auto& name : kStandardButtons)
            if (auto b = game->childByName(name)) buttons.push_back(b);
        for (const auto& child : game->children()) {
            if (child->name().empty() || !child->visible()) continue;
            if (std::find(kStandardButtons.begin(), kStandardButtons.end(), child->name()) !=
                kStandardButtons.end())
                continue;
            const auto box = child->bounds();
            EXPECT_FALSE(box.intersects(logo->bounds())) << child->name() << " lies under the logo";
            EXPECT_FALSE(box.intersects(exit->bounds())) << child->name() << " lies under the exit button";
            for (const auto& b : buttons)
                EXPECT_FALSE(box.intersects(b->bounds())) << child->name() << " overlaps " << b->name();
        }
    }
}

}  // namespace
}  // namespace tally::enginetest
