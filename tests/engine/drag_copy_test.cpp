/*
 * Tests a template in which pressing a palette button makes a copy that follows the pointer until
 * the release. Copies go into the child named host and are listed in AddedBtns, and a button hides
 * once its limit is used up. CrtBtn is the copy released last, and the rotate button turns that
 * one. Host, palette and rotate button have to exist before InitGame, which does a restart itself.
 * Restart empties host and the list and puts the palette back.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Drag_Free_Copy.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Games::Drag_Free_Copy;

class CopyTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        host = clip(1, "host");
        root->addChild(host);
    }
    // Palette buttons btn0.. in a row at y 520.
    void palette(int count, double size = 40) {
        // Buttons stand 55 apart, so even 14 of them at size 30 end at x = 10 + 55 * 13 + 30 =
        // 755.
        for (int i = 0; i < count; ++i)
            btns.push_back(box("btn" + std::to_string(i), 10 + 55.0 * i, 520, size));
    }
    // Presses the palette button, moves to `to` on screen and releases:
    // the copy made, if any.
    stage::NodePtr stamp(const stage::NodePtr& button, stage::Point to) {
        // The count before the press tells a new copy from an older one: a button that gives
        // nothing leaves the count unchanged, and the result is null.
        std::size_t before = game.AddedBtns().size();
        press(*button);
        stage.pointerMove(to);
        stage.pointerUp();
        return game.AddedBtns().size() > before ? game.AddedBtns().back() : nullptr;
    }
    stage::ClipPtr host;
    std::vector<stage::NodePtr> btns;
    Drag_Free_Copy game;
};

TEST_F(CopyTest, EachButtonGivesItsLimitThenHidesUntilRestart) {
    palette(4);
    game.InitGame(4, "btn", {8, 8, 8, 8}, root.get());
    EXPECT_THAT(log, ElementsAre("restart Drag_Free_Copy"));
    for (std::size_t b = 0; b < 4; ++b) {
        for (int k = 0; k < 8; ++k) {
            // Read before the stamp, so the button must still be visible ahead of its eighth press
            // and hidden after it.
            EXPECT_TRUE(btns[b]->visible());
            // The fallback true is the wrong value here, so a missing field fails the test.
            EXPECT_FALSE(btns[b]->fields().get<bool>("isOver", true));
            EXPECT_NE(stamp(btns[b], {100.0 + 50 * k, 100.0 + 50 * b}), nullptr);
        }
        EXPECT_FALSE(btns[b]->visible());
        EXPECT_TRUE(btns[b]->fields().get<bool>("isOver"));
        EXPECT_EQ(stamp(btns[b], {600, 300}), nullptr) << "a used-up button takes no press";
    }
    // Four buttons with 8 copies each make 32.
    EXPECT_EQ(host->childCount(), 32);
    game.Restart();
    EXPECT_EQ(host->childCount(), 0);
    EXPECT_TRUE(game.AddedBtns().empty());
    for (const auto& b : btns) {
        EXPECT_TRUE(b->visible());
        EXPECT_FALSE(b->fields().get<bool>("isOver", true));
    }
    // The restart also counts the limit afresh: button 0 had none left and gives again.
    EXPECT_NE(stamp(btns[0], {300, 300}), nullptr);
}

TEST_F(CopyTest, ALimitOfOneHidesTheButtonAtThePress) {
    palette(2);
    game.InitGame(2, "btn", {1, 0}, root.get());
    // Pressed without a release, to show that the button hides as the last copy is made and not
    // when the drag ends.
    press(*btns[0]);
    EXPECT_FALSE(btns[0]->visible());
    EXPECT_EQ(host->childCount(), 1);
    stage.pointerUp();
    EXPECT_EQ(stamp(btns[1], {300, 300}), nullptr) << "a limit of 0 gives nothing";
    // Hiding goes with making the last copy. With a limit of 0 none is made, so the button stays
    // visible though it gives nothing.
    EXPECT_TRUE(btns[1]->visible());
}

TEST_F(CopyTest, ACopyFollowsThePointerCentredWithTheButtonsTextAndScale) {
    palette(14, 30);
    std::vector<std::string> texts;
    for (int i = 0; i < 13; ++i) texts.push_back(i == 12 ? "=" : std::to_string(i));
    // There are 13 texts for 14 buttons. Buttons 0 to 12 make copies at scale 4, and button 13,
    // past the end of the texts, at scale 2.
    game.InitGame(14, "btn", std::vector<int>(14, 3), root.get(), {4, 2}, -1, texts);
    EXPECT_EQ(text(btns[12]), "=");
    EXPECT_EQ(btns[12]->fields().get<double>("scaleValue"), 4);
    EXPECT_EQ(btns[13]->fields().get<double>("scaleValue"), 2);

    for (std::size_t i = 0; i < 14; ++i) {
        press(*btns[i]);
        // The copy is in the list from the press on, before any release.
        stage::NodePtr copy = game.AddedBtns().back();
        EXPECT_EQ(copy->symbol(), btns[i]->symbol());
        EXPECT_EQ(copy->name(), "");
        stage.pointerMove({300, 200});
        EXPECT_EQ(pos(copy), (stage::Point{300, 200})) << "registration point on the pointer";
        stage.pointerUp();
        // A further move with the button up would carry the copy along if the release had not
        // ended the drag.
        stage.pointerMove({310, 210});
        EXPECT_EQ(pos(copy), (stage::Point{300, 200})) << "the release ends the drag";
        EXPECT_DOUBLE_EQ(copy->scaleX(), i < 13 ? 4 : 2);
        EXPECT_DOUBLE_EQ(copy->scaleY(), i < 13 ? 4 : 2);
        EXPECT_EQ(text(copy), text(btns[i]));
        EXPECT_EQ(game.CrtBtn(), copy);
    }
    EXPECT_EQ(text(btns[13]), "") << "buttons beyond the texts keep their own";
}

TEST_F(CopyTest, ANewCopyLandsUnderTheTopmostChildOfHost) {
    palette(1);
    game.InitGame(1, "btn", {5}, root.get());
    // Added after InitGame, because the restart in the set-up would have removed it from host.
    auto decoration = clip(1, "deco");
    host->addChild(decoration);
    auto first = stamp(btns[0], {200, 200});
    auto second = stamp(btns[0], {400, 200});
    // With n children in host a new copy goes in at index n - 1: the first at 0, below the
    // decoration, the second at 1, between the two.
    EXPECT_THAT(host->children(), ElementsAre(first, second, decoration));
    game.Restart();
    EXPECT_EQ(host->childCount(), 0) << "a restart empties host, whatever put the children there";
}

TEST_F(CopyTest, PressingACopyRaisesItOnlyWithTheFlag) {
    palette(1);
    for (bool isSetTop : {false, true}) {
        Drag_Free_Copy g;
        // The restart inside InitGame clears the copies of the previous round out of host, so both
        // rounds start alike.
        g.InitGame(1, "btn", {5}, root.get(), {}, -1, {}, isSetTop);
        press(*btns[0]);
        stage.pointerMove({200, 200});
        stage.pointerUp();
        press(*btns[0]);
        stage.pointerMove({400, 200});
        stage.pointerUp();
        auto first = g.AddedBtns()[0], second = g.AddedBtns()[1];
        EXPECT_THAT(host->children(), ElementsAre(second, first)) << "each new copy lands under the topmost";
        // The copies lie 200 apart, so the press reaches the second one although it is lower in
        // the order.
        dragBy(*second, 0, 100);
        EXPECT_EQ(pos(second), (stage::Point{400, 300})) << "a copy is picked up with its grab offset";
        EXPECT_EQ(host->children().back(), isSetTop ? second : first);
        EXPECT_EQ(g.CrtBtn(), second);
        EXPECT_THAT(g.AddedBtns(), ElementsAre(first, second)) << "in the order of making";
    }
}

TEST_F(CopyTest, ARotateButtonTurnsTheCopyReleasedLast) {
    palette(1);
    auto rotate = box("btnRotate", 700, 400);
    game.InitGame(1, "btn", {5}, root.get(), {}, 90);
    // No copy exists yet, so the click has nothing to turn and must pass without harm.
    clickOn(*rotate);
    auto first = stamp(btns[0], {200, 200});
    auto second = stamp(btns[0], {200, 300});
    // Released over the first copy, which lies above it: still the second
    // copy is the one released last.
    dragTo(*second, {210, 210});
    EXPECT_EQ(game.CrtBtn(), second);
    // The rotation reads back between -180 and 180: the third turn of 90 makes 270, which is -90,
    // and the fourth makes 360, which is 0.
    for (double expected : {90.0, 180.0, -90.0, 0.0}) {
        clickOn(*rotate);
        EXPECT_DOUBLE_EQ(second->rotation(), expected);
    }
    EXPECT_DOUBLE_EQ(first->rotation(), 0);
    game.Restart();
    EXPECT_EQ(game.CrtBtn(), nullptr);
    // The restart has forgotten the last copy, so this click again finds nothing to turn.
    clickOn(*rotate);
    EXPECT_EQ(host->childCount(), 0);
}

TEST_F(CopyTest, RestartPutsThePaletteBackAsSetUp) {
    palette(2);
    // The two scales differ, so mixing up the axes would show.
    btns[1]->setScaleX(0.8);
    btns[1]->setScaleY(0.6);
    game.InitGame(2, "btn", {2, 2}, root.get());
    EXPECT_EQ(btns[1]->fields().get<double>("oriScaleX"), 0.8);
    EXPECT_EQ(btns[1]->fields().get<double>("oriScaleY"), 0.6);
    btns[1]->setScaleX(3);
    btns[1]->setRotation(20);
    btns[1]->setPosition(0, 0);
    game.Restart();
    EXPECT_EQ(btns[1]->scaleX(), 0.8);
    EXPECT_EQ(btns[1]->scaleY(), 0.6);
    EXPECT_EQ(btns[1]->rotation(), 0);
    // Button 1 was set up at x = 10 + 55 * 1 = 65.
    EXPECT_EQ(pos(btns[1]), (stage::Point{65, 520}));
}

TEST_F(CopyTest, AButtonMadeByNoSymbolGivesNoCopy) {
    auto plain = clip(1, "btn0");
    plain->addChild(square(40));
    plain->setPosition(100, 500);
    root->addChild(plain);
    game.InitGame(1, "btn", {3}, root.get());
    // Drops the restart entry of the set-up, so that the log can be matched exactly.
    log.clear();
    EXPECT_EQ(stamp(plain, {300, 300}), nullptr);
    EXPECT_THAT(log, ElementsAre("Drag_Free_Copy: btn0 was made by no symbol"));
    EXPECT_TRUE(plain->visible());
}

}  // namespace
}  // namespace tally::enginetest
