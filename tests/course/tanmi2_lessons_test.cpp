// Every lesson's second exploration as the content builder made it
// (build/content/Volume6/lessionN/tanmi2.tmod): it starts silent with its
// menu closed and its palette hidden, the menu button shows the palette, the
// restart closes it again, the previous button asks for the first
// exploration, and it has neither a check nor a next button.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Vemora/CustomEvent.h"
#include "Vemora/MsgEvent.h"
#include "engine/BuiltLessonTest.h"

namespace tally::enginetest {
namespace {

class Tanmi2Lesson : public BuiltLessonTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLesson("Volume6/lession" + std::to_string(GetParam()) + "/", "tanmi2");
    }
    // The palette: the panel of a scrolling palette, else every `btn<N>`
    // of the root.
    std::vector<stage::NodePtr> palette() const {
        if (auto panel = activity->childByName("panelHost")) return {panel};
        std::vector<stage::NodePtr> out;
        for (int i = 0; i < activity->childCount(); ++i) {
            auto c = activity->childAt(i);
            const std::string& n = c->name();
            if (n.size() > 3 && n.compare(0, 3, "btn") == 0 && std::isdigit(static_cast<unsigned char>(n[3])))
                out.push_back(c);
        }
        return out;
    }
};

TEST_P(Tanmi2Lesson, StartsClosedTheMenuButtonShowsThePaletteAndPreviousLeadsBack) {
    std::vector<std::string> asked;
    stage.listen(Vemora::CustomEvent::LoadSwf,
                 [&](stage::Event& e) { asked.push_back(static_cast<Vemora::MsgEvent&>(e).param().url); });
    start("tanmi2");
    EXPECT_EQ(activity->crtLes, "TanMi2");
    EXPECT_TRUE(sound.played().empty()) << "no title";
    EXPECT_FALSE(activity->childByName("btnCheck") || activity->childByName("btnNext"));

    const auto items = palette();
    ASSERT_FALSE(items.empty());
    EXPECT_FALSE(clipNamed("menu").visible());
    for (const auto& item : items) EXPECT_FALSE(item->visible()) << item->name();
    click("btnMenu");
    EXPECT_TRUE(clipNamed("menu").visible());
    for (const auto& item : items) EXPECT_TRUE(item->visible()) << item->name();
    click("btnRestart");
    EXPECT_FALSE(clipNamed("menu").visible());
    EXPECT_FALSE(items.front()->visible());

    click("btnPrev");
    EXPECT_EQ(asked, std::vector<std::string>{"tanmi1"});
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, Tanmi2Lesson, ::testing::Range(1, 29),
                         [](const auto& param) { return "Lesson" + std::to_string(param.param); });

}  // namespace
}  // namespace tally::enginetest
