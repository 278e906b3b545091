// Every lesson's second exploration as the content builder made it
// (build/content/Volume6/lessionN/tanmi2.tmod): it starts silent with its
// menu closed and its palette hidden, the menu button shows the palette, the
// restart closes it again, the previous button asks for the first
// exploration, and it has neither a check nor a next button. On the
// workbenches of the template rows every palette button gives as many copies
// as its row allows, at the row's scale, and is then used up until the
// restart.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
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

// The variant that the course map gives the lesson's second exploration.
std::string mapVariant(int lesson) {
    for (const auto& m : mappedModules("tanmi2"))
        if (m.lesson == lesson) return m.variant;
    return "";
}

TEST_P(Tanmi2Lesson, EveryPaletteButtonGivesItsLimitAtItsScaleThenIsUsedUp) {
    const std::string variant = mapVariant(GetParam());
    const Codes::VariantRow* row = nullptr;
    const auto table = Codes::tanmi2Variants();
    for (const auto& r : table.rows)
        if (r.number == variant) row = &r;
    if (!row) {
        GTEST_SKIP() << "variant " << variant << " has rules of its own";
    }
    const auto& drags = std::get<Codes::CopyDrags>(row->steps.at(0));

    start("tanmi2");
    stage::Node* palette =
        drags.palette == Codes::Palette::Scrolling ? &clipNamed("panelHost") : activity.get();
    stage::Node& host = clipNamed("host");
    click("btnMenu");
    int made = 0;
    for (int i = 0; i < drags.buttonCount; ++i) {
        SCOPED_TRACE("btn" + std::to_string(i));
        auto button = palette->childByName("btn" + std::to_string(i));
        ASSERT_TRUE(button);
        const double scale = i < static_cast<int>(drags.texts.size()) ? drags.scales[0] : drags.scales[1];
        for (int k = 0; k < drags.limits[static_cast<size_t>(i)]; ++k) {
            ASSERT_TRUE(button->visible()) << "copy " << k + 1;
            std::set<stage::Node*> before;
            for (int c = 0; c < host.childCount(); ++c) before.insert(host.childAt(c).get());
            const stage::Rect b = button->bounds();
            stage::PointerEvent down(stage::events::kPointerDown, true,
                                     {b.x + b.width / 2, b.y + b.height / 2}, true);
            button->dispatch(down);
            stage.pointerMove({300, 400});
            stage.pointerUp();
            ASSERT_EQ(host.childCount(), ++made);
            for (int c = 0; c < host.childCount(); ++c) {
                if (!before.count(host.childAt(c).get())) {
                    EXPECT_DOUBLE_EQ(host.childAt(c)->scaleX(), scale);
                }
            }
        }
        EXPECT_FALSE(button->visible()) << "used up";
    }
    click("btnRestart");
    EXPECT_EQ(host.childCount(), 0);
    click("btnMenu");
    EXPECT_TRUE(palette->childByName("btn0")->visible());
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, Tanmi2Lesson, ::testing::Range(1, 29),
                         [](const auto& param) { return "Lesson" + std::to_string(param.param); });

}  // namespace
}  // namespace tally::enginetest
