// Lesson 1's scenario, explorations and baobao as the content builder made
// them (build/content/Volume6/lession1/), each started by the shared
// service as the lesson menu starts it, and driven by clicks and drags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Codes/Registry.h"
#include "Codes/activities/Controller.h"
#include "engine/BuiltLessonTest.h"
#include "module/Loader.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

// Each test starts one module on a fresh fixture and then acts as a child would, by click and by
// drag. Results are read from the clips' frames, visibility and positions, from the list of played
// sounds and, for baobao, from the log.
class Lesson1Test : public BuiltLessonTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLesson("Volume6/lession1/", "baobao");
    }
    // Drags `name` from its centre so that its position lands on `to`.
    void drag(stage::Node& node, stage::Point to) {
        // The pointer moves by the distance the node has to travel, which keeps the grip point
        // where the press took hold. With the pointer at (50, 60), the node at (40, 50) and a
        // target of (100, 200), it goes to (110, 210).
        press(node);
        const stage::Point p = stage.pointerPosition();
        stage.pointerMove({p.x + to.x - node.x(), p.y + to.y - node.y()});
        stage.pointerUp();
    }
    std::string lesson(const std::string& name) const { return "Volume6/lession1/Sounds/" + name + ".mp3"; }
};

TEST_F(Lesson1Test, ScenarioButtonsShowTheirPictureWithTheirSound) {
    start("qingjing");
    EXPECT_EQ(sound.played().back(), "Volume6/lession1/../Shared/Sounds/Qingjing_Title.mp3");
    stage::Clip& mc = clipNamed("mc");
    EXPECT_FALSE(mc.playing()) << "the picture must rest on its first frame";
    EXPECT_EQ(mc.frame(), 1);
    EXPECT_FALSE(clipNamed("btnIntro").playing());

    // No two buttons in this order are neighbours, so a picture that merely stepped on by one
    // frame would not pass. The ten ticks show that it stays on the chosen frame.
    for (int k : {5, 2, 0, 4, 1, 3}) {
        SCOPED_TRACE(k);
        click("btn" + std::to_string(k));
        for (int i = 0; i < 10; ++i) stage.tick();
        EXPECT_EQ(mc.frame(), k + 1);
        EXPECT_EQ(sound.played().back(), lesson("Qingjing_Sd" + std::to_string(k + 1)));
        EXPECT_TRUE(sound.last()->playing());
    }
}

TEST_F(Lesson1Test, ExplorationButtonShowsOnlyItsPictureUntilTheRestart) {
    start("tanmi1");
    EXPECT_EQ(sound.played().back(), "Volume6/lession1/../Shared/Sounds/TanMi_Title.mp3");
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        click("btn" + std::to_string(k));
        EXPECT_EQ(sound.played().back(), lesson("TanMi1_Sd" + std::to_string(k + 1)));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(clipNamed("mc" + std::to_string(i)).visible(), i == k) << i;
        click("btnRestart");
        // The restart has a sound of its own, so the last sound played is no longer the button's.
        EXPECT_EQ(sound.played().back(), "Volume6/lession1/../Shared/Sounds/Sd_DJ.mp3");
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(clipNamed("mc" + std::to_string(i)).visible()) << i;
    }
}

TEST_F(Lesson1Test, WorkbenchCardsGiveOneLargeCopyAndPicturesTwentyTurnable) {
    start("tanmi2");
    EXPECT_TRUE(sound.played().empty()) << "the second exploration plays no title";
    EXPECT_FALSE(clipNamed("menu").visible());
    EXPECT_FALSE(clipNamed("btn0").visible());
    click("btnMenu");
    stage::Node& host = clipNamed("host");

    const char* texts[] = {"5",  "10", "15", "20", "25", "30", "35", "40",
                           "45", "50", "60", "70", "80", "90", "100"};
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        stage::Clip& card = clipNamed("btn" + std::to_string(i));
        ASSERT_TRUE(card.visible());
        // The drops are 40 apart, from x = 100 to x = 660, so each copy gets a place of its own.
        drag(card, {100.0 + 40 * i, 200});
        ASSERT_EQ(host.childCount(), i + 1);
        EXPECT_FALSE(card.visible()) << "one copy of each card";
        int copies = 0;
        for (int c = 0; c < host.childCount(); ++c) {
            // The copy is found by its text, so its place in the host's child order does not
            // matter. A child without a text field called txt gives null and is passed over.
            auto* field = dynamic_cast<stage::TextField*>(host.childAt(c)->childByName("txt").get());
            if (field == nullptr || field->text() != texts[i]) continue;
            ++copies;
            EXPECT_EQ(host.childAt(c)->scaleX(), 4);
            EXPECT_EQ(host.childAt(c)->scaleY(), 4);
        }
        EXPECT_EQ(copies, 1);
    }

    stage::Clip& haws = clipNamed("btn15");
    for (int n = 1; n <= 20; ++n) {
        // Checked before each drag, because the card has to stay available up to and including the
        // twentieth.
        ASSERT_TRUE(haws.visible()) << n;
        drag(haws, {400, 450});
    }
    EXPECT_FALSE(haws.visible()) << "used up after twenty copies";
    // Fifteen card copies and twenty of the picture.
    EXPECT_EQ(host.childCount(), 35);

    click("btnRestart");
    EXPECT_EQ(host.childCount(), 0);
    EXPECT_FALSE(clipNamed("menu").visible());
    // The restart closed the menu, so it is opened again before the next drag.
    click("btnMenu");
    EXPECT_TRUE(clipNamed("btn0").visible());
    EXPECT_TRUE(haws.visible());

    // The copy let go last turns by 90 degrees a click, back home after four.
    drag(clipNamed("btn16"), {500, 400});
    ASSERT_EQ(host.childCount(), 1);
    EXPECT_EQ(host.childAt(0)->scaleX(), 2);
    // Rotation reads from -180 to 180, so the third quarter turn shows as -90 and not as 270.
    for (double turned : {90.0, 180.0, -90.0, 0.0}) {
        click("btnRotate");
        EXPECT_DOUBLE_EQ(host.childAt(0)->rotation(), turned);
    }
}

// Tiles put straight onto slots (the check reads what covers each slot).
TEST_F(Lesson1Test, BaobaoChecksTheNumberOnEverySlot) {
    start("baobao");
    EXPECT_EQ(sound.played().back(), "Volume6/lession1/../Shared/Sounds/Baobao_Title.mp3");
    // Tile numbers: btn0..btn6 = 33, 34, 35, 43, 44, 46, 47; slots want 47, 33, 35, 44.
    struct Case {
        const char* what;
        std::vector<int> tileOnSlot;  // tile index per slot, -1 for none
        bool cheer;
        const char* line;  // the mismatch line, or null
    };
    // A mismatch line gives the number found, a space and the number wanted. In the second case
    // tile 1 puts 34 where 33 belongs, hence "34 33"; an empty slot leaves nothing before the
    // space.
    const Case cases[] = {
        {"right", {6, 0, 2, 4}, true, nullptr},
        {"a look-alike", {6, 1, 2, 4}, false, "34 33"},
        {"tens and ones swapped", {3, 0, 2, 4}, false, "43 47"},
        {"an empty slot", {6, 0, 2, -1}, false, " 44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click("btnRestart");
        for (size_t s = 0; s < c.tileOnSlot.size(); ++s) {
            if (c.tileOnSlot[s] < 0) continue;
            stage::Clip& tile = clipNamed("btn" + std::to_string(c.tileOnSlot[s]));
            stage::Clip& slot = clipNamed("area" + std::to_string(s));
            // Let go 10 to the right of the slot and 8 above it, so the equal positions below
            // prove the snap.
            drag(tile, {slot.x() + 10, slot.y() - 8});
            EXPECT_EQ(tile.x(), slot.x()) << "snapped";
            EXPECT_EQ(tile.y(), slot.y());
        }
        // Cleared after the drags, so the front line is the first one the check writes and the
        // back line names the feedback clip.
        log.clear();
        click("btnCheck");
        ASSERT_FALSE(log.empty());
        if (c.line) {
            EXPECT_EQ(log.front(), c.line);
        }
        EXPECT_NE(log.back().find(c.cheer ? "Volume6/Shared/Swfs/dui" : "Volume6/Shared/Swfs/cuo"),
                  std::string::npos)
            << log.back();
        EXPECT_FALSE(clipNamed("btnCheck").takesPointer());
        for (int i = 0; i < 60; ++i) stage.tick();
        EXPECT_TRUE(clipNamed("btnCheck").takesPointer()) << "live again once the clip has ended";
    }
    click("btnRestart");
    EXPECT_EQ(clipNamed("btn6").x(), 812) << "home again";
}

}  // namespace
}  // namespace tally::enginetest
