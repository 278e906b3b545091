// The fourth game of every lesson that the course map lists, as the content
// builder made it: it starts as the lesson menu starts it, silent, with its
// label, and its standard buttons are there and ask for the right
// neighbours. The exercises themselves are solved through the real content
// by the headless scenarios (tests/scenarios/lessonN_game4.*).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Vemora/CustomEvent.h"
#include "Vemora/MsgEvent.h"
#include "engine/BuiltLessonTest.h"

namespace tally::enginetest {
namespace {

class Game4ModulesTest : public BuiltLessonTest {};

TEST_F(Game4ModulesTest, EveryMappedLessonStartsItsGame4WithItsButtons) {
    const auto modules = mappedModules("game4");
    ASSERT_EQ(modules.size(), 27u);
    const std::vector<std::string> noCheck = {"3", "5", "8", "10", "20", "22"};
    for (const auto& m : modules) {
        SCOPED_TRACE("lesson " + std::to_string(m.lesson) + ", variant " + m.variant);
        const std::string dir = "Volume6/lession" + std::to_string(m.lesson) + "/";
        startLesson(dir, "game4");
        const size_t soundsBefore = sound.played().size();
        Codes::Controller& game = start("game4");
        EXPECT_EQ(game.crtLes, "Game4");
        EXPECT_EQ(sound.played().size(), soundsBefore) << "game4 plays no title";

        const bool checks = std::find(noCheck.begin(), noCheck.end(), m.variant) == noCheck.end();
        for (const char* b : {"btnIntro", "btnReturn", "btnRestart", "btnPrev"})
            EXPECT_TRUE(game.childByName(b)) << b;
        // Nothing a child can press does nothing: no check button where the
        // variant has no check, a next button only where it leads on.
        EXPECT_EQ(game.childByName("btnCheck") != nullptr, checks);
        EXPECT_EQ(game.childByName("btnNext") != nullptr, m.variant == "17");

        std::vector<std::string> asked;
        auto id = stage.listen(Vemora::CustomEvent::LoadSwf, [&](stage::Event& e) {
            asked.push_back(static_cast<Vemora::MsgEvent&>(e).param().url);
        });
        click("btnPrev");
        if (m.variant == "17") click("btnNext");
        stage.unlisten(id);
        std::vector<std::string> expected = {"game3"};
        if (m.variant == "17") expected.push_back("game5");
        EXPECT_EQ(asked, expected);

        common.UnloadSwf(loader);
        stage.tick();
    }
}

}  // namespace
}  // namespace tally::enginetest
