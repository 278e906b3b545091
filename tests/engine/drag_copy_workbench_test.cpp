/*
 * Tests two templates that put the copy palette behind a menu button. Both hold a copy game in
 * gameTm2, which makes the copies and puts them into host, outside the palette. In the first the
 * buttons are children of root and share their visibility with menu. In the second they sit in
 * panelHost, which scrolls when its bg is dragged, within limits set by the height of mcCover. The
 * menu starts closed and closes again on Restart, so a test has to click btnMenu before it can
 * press a palette button.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Drag_Free_Copy_Tanmi2.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi3.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Games::Drag_Free_Copy_Tanmi2;
using Vemora::Games::Drag_Free_Copy_Tanmi3;

class Tanmi2Test : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        host = clip(1, "host");
        root->addChild(host);
        // Made before the buttons that stand inside its square, so they lie above it and receive
        // the press.
        menu = box("menu", 0, 480, 300, false);
        btns = {box("btn0", 20, 520), box("btn1", 80, 520)};
        btnMenu = box("btnMenu", 740, 540);
        pen = box("mcPen", 400, 520);
        penArea = box("penArea", 460, 520);
    }
    stage::NodePtr copyAt(const stage::NodePtr& button, stage::Point to) {
        press(*button);
        stage.pointerMove(to);
        stage.pointerUp();
        // Needs a visible button with copies left: back() must not be called on an empty list.
        return game.gameTm2.AddedBtns().back();
    }
    stage::ClipPtr host;
    stage::NodePtr menu, btnMenu, pen, penArea;
    std::vector<stage::NodePtr> btns;
    Drag_Free_Copy_Tanmi2 game;
};

TEST_F(Tanmi2Test, TheMenuButtonShowsAndHidesThePaletteNotTheCopies) {
    game.InitGame(2, "btn", {3, 3}, root.get());
    // The copy game restarts twice during set-up, hence two entries.
    EXPECT_THAT(log, ElementsAre("restart Drag_Free_Copy", "restart Drag_Free_Copy"));
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(btns[0]->visible());
    EXPECT_TRUE(pen->visible()) << "the pen is the menu's only with the pen flag";

    clickOn(*btnMenu);
    EXPECT_TRUE(menu->visible());
    EXPECT_TRUE(btns[0]->visible() && btns[1]->visible());
    press(*btns[1]);
    stage.pointerMove({300, 200});
    auto copy = game.gameTm2.AddedBtns().back();
    EXPECT_EQ(pos(copy), (stage::Point{300, 200}));
    EXPECT_TRUE(menu->visible());
    stage.pointerUp();

    clickOn(*btnMenu);
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(btns[0]->visible() || btns[1]->visible());
    EXPECT_TRUE(copy->visible());
    // The copy belongs to host, so closing the menu does not reach it.
    EXPECT_EQ(copy->parent(), host.get());
}

TEST_F(Tanmi2Test, AUsedUpButtonStaysHiddenUntilRestart) {
    game.InitGame(2, "btn", {1, 3}, root.get());
    clickOn(*btnMenu);
    // Uses up the limit of 1. Closing and opening the menu afterwards must not bring the button
    // back.
    copyAt(btns[0], {300, 200});
    clickOn(*btnMenu);
    clickOn(*btnMenu);
    EXPECT_FALSE(btns[0]->visible());
    EXPECT_TRUE(btns[1]->visible());
    game.Restart();
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(host->childCount(), 0);
    // The restart closed the menu too, so it has to be opened before button 0 can be seen again.
    clickOn(*btnMenu);
    EXPECT_TRUE(btns[0]->visible());
}

TEST_F(Tanmi2Test, ThePenFlagShowsThePenWithTheMenu) {
    // The last argument is the pen flag. The four before it are the scales, the rotate step, the
    // texts and the flag that raises a pressed copy.
    game.InitGame(2, "btn", {1, 1}, root.get(), {}, -1, {}, false, true);
    EXPECT_FALSE(pen->visible() || penArea->visible());
    clickOn(*btnMenu);
    EXPECT_TRUE(pen->visible() && penArea->visible());
}

TEST_F(Tanmi2Test, WithoutAMenuButtonTheMenuStaysClosed) {
    root->removeChild(btnMenu.get());
    game.InitGame(2, "btn", {1, 1}, root.get());
    EXPECT_FALSE(menu->visible());
    root->removeChild(menu.get());
    Drag_Free_Copy_Tanmi2 noMenu;
    log.clear();
    noMenu.InitGame(2, "btn", {1, 1}, root.get());
    // The order shows the steps of the set-up: the copy game restarts, then the menu is looked up,
    // then comes the second restart. The missing menu does not stop it.
    EXPECT_THAT(log, ElementsAre("restart Drag_Free_Copy", "Drag_Free_Copy_Tanmi2: no child menu in root",
                                 "restart Drag_Free_Copy"));
}

class Tanmi3Test : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        host = clip(1, "host");
        root->addChild(host);
        menu = box("menu", 500, 0, 300, false);
        cover = box("mcCover", 0, 0, 200, false);
        panel = clip(1, "panelHost");
        // Children of the panel are placed relative to it: button 2 at (10, 130) appears at (610,
        // 130) while the panel is not scrolled.
        panel->setPosition(600, 0);
        root->addChild(panel);
        // Made before the buttons, so it lies below them and takes just the presses that miss
        // them.
        bg = box("bg", 0, 0, 100, false, panel.get());
        bg->setScaleY(5);  // 100 x 500
        for (int i = 0; i < 4; ++i)
            btns.push_back(box("btn" + std::to_string(i), 10, 10 + 60.0 * i, 40, true, panel.get()));
        btnMenu = box("btnMenu", 740, 540);
    }
    stage::ClipPtr host, panel;
    stage::NodePtr menu, cover, bg, btnMenu;
    std::vector<stage::NodePtr> btns;
    Drag_Free_Copy_Tanmi3 game;
};

TEST_F(Tanmi3Test, TheMenuShowsThePanelAndItsBackgroundScrollsItUpAndDown) {
    game.InitGame(4, "btn", {2, 2, 2, 2}, root.get());
    EXPECT_FALSE(menu->visible() || panel->visible());
    clickOn(*btnMenu);
    EXPECT_TRUE(menu->visible() && panel->visible());

    // In the panel this is (80, 300), on the background and to the right of the buttons, which end
    // at x 50.
    stage.pointerMove({680, 300});
    stage.pointerDown();
    stage.pointerMove({650, 200});
    EXPECT_EQ(pos(panel), (stage::Point{600, -100})) << "no further left than where the press found it";
    // The pointer is 300 above the press, which lands on the upper limit: cover 200 less panel 500
    // is -300.
    stage.pointerMove({690, 0});
    EXPECT_EQ(pos(panel), (stage::Point{600, -300})) << "not sideways, up to cover less panel";
    // The pointer is 150 below the press, but y is held at 0.
    stage.pointerMove({690, 450});
    EXPECT_EQ(pos(panel), (stage::Point{600, 0})) << "down to 0";
    stage.pointerMove({750, 300});  // off the background: the scroll stops
    // The pointer is back over the background and still down, yet only a new press starts another
    // scroll.
    stage.pointerMove({690, 100});
    EXPECT_EQ(pos(panel), (stage::Point{600, 0}));
    stage.pointerUp();

    dragBy(*bg, 0, -50);
    EXPECT_EQ(pos(panel), (stage::Point{600, -50}));
    stage.pointerMove({690, 0});
    EXPECT_EQ(pos(panel), (stage::Point{600, -50})) << "a release over the background stops the scroll";

    game.Restart();
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(pos(panel), (stage::Point{600, -50})) << "a restart keeps the scroll";
}

TEST_F(Tanmi3Test, ManyScrollsLeaveThePanelWhereSetUpFoundItSideways) {
    game.InitGame(4, "btn", {2, 2, 2, 2}, root.get());
    clickOn(*btnMenu);
    // Forty drags of 30 to the right would add up to 1200 if sideways movement got through. The
    // vertical moves cancel out in pairs.
    for (int i = 0; i < 20; ++i) {
        dragBy(*bg, 30, -40);
        dragBy(*bg, 30, 40);
    }
    EXPECT_EQ(pos(panel), (stage::Point{600, 0}));
}

TEST_F(Tanmi3Test, ACopyStartsUnderThePointerWhereverThePanelIs) {
    // At half scale button 2 covers 20 by 20, so the pointer at (615, 35) still hits it after the
    // scroll.
    btns[2]->setScaleX(0.5);
    btns[2]->setScaleY(0.5);
    game.InitGame(4, "btn", {1, 1, 1, 1}, root.get(), {3, 2}, -1, {"1", "2", "+"});
    clickOn(*btnMenu);
    dragBy(*bg, 0, -100);
    // The pointer position below is worked out from this scroll, so the test ends here if it is
    // wrong.
    ASSERT_EQ(panel->y(), -100);

    // Button 2 at (10, 130) in the panel: (610, 30) on screen.
    stage.pointerMove({615, 35});
    stage.pointerDown();
    const auto& copies = game.gameTm2.AddedBtns();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->parent(), host.get());
    EXPECT_EQ(pos(copies[0]), (stage::Point{615, 35}));
    // The scale is the 3 from set-up, not multiplied by the button's own 0.5.
    EXPECT_DOUBLE_EQ(copies[0]->scaleX(), 3);
    EXPECT_EQ(text(copies[0]), "+");
    EXPECT_FALSE(btns[2]->visible());
    stage.pointerMove({300, 300});
    EXPECT_EQ(pos(copies[0]), (stage::Point{300, 300}));
    stage.pointerUp();
    EXPECT_EQ(game.gameTm2.CrtBtn(), copies[0]);

    // Changed after set-up, so that the restart has a scale to put back.
    btns[2]->setScaleX(4);
    game.Restart();
    EXPECT_TRUE(btns[2]->visible());
    EXPECT_DOUBLE_EQ(btns[2]->scaleX(), 0.5) << "back to its set-up scale";
    EXPECT_EQ(host->childCount(), 0);
}

TEST_F(Tanmi3Test, APanelNoTallerThanTheCoverDoesNotMove) {
    cover->setScaleY(2);  // 400 tall
    // The last button ends at 10 + 180 + 40 = 230. Cover 400 less panel 230 is positive, so there
    // is nothing to scroll.
    bg->setScaleY(1);     // the panel 230 tall, by its buttons
    game.InitGame(4, "btn", {1, 1, 1, 1}, root.get());
    clickOn(*btnMenu);
    dragBy(*bg, 0, 60);
    EXPECT_EQ(pos(panel), (stage::Point{600, 0}));
}

}  // namespace
}  // namespace tally::enginetest
