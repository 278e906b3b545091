/*
 * Exercises the templates whose items are dragged about freely: one leaves items where they are
 * let go and turns the last one with a button, one can also snap pieces onto places, and one
 * judges how many items lie in each area. The fixtures build the named children under the root
 * first, because set-up looks them up by name prefix and index. The tests then drive the stage
 * with simulated drags and clicks and read back positions, rotations and the log.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Drag_Free_NoCopy.h"
#include "Vemora/Games/Drag_Free_NoCopy_CountArea.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Games::Drag_Free_NoCopy;
using Vemora::Games::Drag_Free_NoCopy_CountArea;
using Vemora::Games::Drag_Free_NoCopy_PinBan;

class NoCopyTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        for (int i = 0; i < 3; ++i) btns.push_back(box("btn" + std::to_string(i), 20 + 60.0 * i, 400));
        // A rotation other than 0 before set-up makes the reset visible; the other two items would
        // pass the check anyway.
        btns[1]->setRotation(30);
        rotate = box("btnRotate", 740, 540);
    }
    std::vector<stage::NodePtr> btns;
    stage::NodePtr rotate;
};

TEST_F(NoCopyTest, ItemsStayWhereLetGoAndTheRotateButtonTurnsTheLast) {
    Drag_Free_NoCopy game;
    game.InitGame(3, "btn", root.get(), {}, 45);
    EXPECT_THAT(log, ElementsAre("restart Drag_Free_Copy"));
    EXPECT_EQ(btns[1]->rotation(), 0) << "set-up ends with a restart";
    clickOn(*rotate);
    EXPECT_EQ(game.CrtBtn(), nullptr);

    dragTo(*btns[0], {300, 100});
    dragTo(*btns[2], {400, 100});
    EXPECT_EQ(pos(btns[0]), (stage::Point{300, 100}));
    EXPECT_EQ(root->children().back(), rotate) << "a dragged item keeps its stacking place";
    // Two clicks at the 45 degree step given to InitGame make 90 for btn2, the last item dragged.
    clickOn(*rotate);
    clickOn(*rotate);
    EXPECT_DOUBLE_EQ(btns[2]->rotation(), 90);
    EXPECT_DOUBLE_EQ(btns[0]->rotation(), 0);

    game.Restart();
    EXPECT_EQ(pos(btns[2]), (stage::Point{140, 400}));
    EXPECT_EQ(btns[2]->rotation(), 0);
    // Restart also drops the current item, so this click finds nothing to turn.
    clickOn(*rotate);
    EXPECT_EQ(btns[2]->rotation(), 0);
}

TEST_F(NoCopyTest, ScalesGiveEveryItemItsScaleAtRestart) {
    btns[0]->setScaleX(0.7);
    Drag_Free_NoCopy unscaled;
    unscaled.InitGame(3, "btn", root.get());
    EXPECT_DOUBLE_EQ(btns[0]->scaleX(), 0.7) << "without scales the scale is left alone";
    Drag_Free_NoCopy scaled;
    // The list holds one scale for three items, and it must reach all of them on both axes.
    scaled.InitGame(3, "btn", root.get(), {0.5});
    for (const auto& b : btns) {
        EXPECT_DOUBLE_EQ(b->scaleX(), 0.5);
        EXPECT_DOUBLE_EQ(b->scaleY(), 0.5);
    }
}

class PinBanTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        board = box("board", 0, 0, 380, false);
        places = {box("area0", 100, 100, 60, false), box("area1", 200, 100, 60, false)};
        btns = {box("btn0", 20, 420), box("btn1", 80, 420)};
        rotate = box("btnRotate", 740, 540);
    }
    stage::NodePtr board, rotate;
    std::vector<stage::NodePtr> places, btns;
};

TEST_F(PinBanTest, APieceSnapsOnlyWhenLetGoOverADrawnPartOfAPlace) {
    Drag_Free_NoCopy_PinBan game;
    game.InitGame(2, "btn", 2, root.get(), {}, 90);
    EXPECT_EQ(game.Areas(), places);
    dragTo(*btns[0], {300, 250});  // over the board
    EXPECT_EQ(pos(btns[0]), (stage::Point{300, 250}));

    clickOn(*rotate);
    // The shift alone would put the piece at (130, 125); the snap then takes it to area0's own
    // position, (100, 100).
    dragBy(*btns[0], -170, -125);  // the pointer ends over area0
    EXPECT_EQ(pos(btns[0]), pos(places[0]));
    EXPECT_DOUBLE_EQ(btns[0]->rotation(), 90) << "it keeps its rotation";

    // The pointer over piece 0, which lies on area0: no snap.
    stage::Rect onPlace = btns[0]->bounds();
    stage::Rect b = btns[1]->bounds();
    // Pressing 20 inside piece 1's box and releasing 20 inside piece 0's box carries corner onto
    // corner, so the expected position is exact.
    stage.pointerMove({b.x + 20, b.y + 20});
    stage.pointerDown();
    stage.pointerMove({onPlace.x + 20, onPlace.y + 20});
    stage.pointerUp();
    EXPECT_EQ(pos(btns[1]), (stage::Point{onPlace.x, onPlace.y}));

    game.Restart();
    EXPECT_EQ(pos(btns[0]), (stage::Point{20, 420}));
    EXPECT_EQ(btns[0]->rotation(), 0);
}

TEST_F(PinBanTest, WithoutTheSnapFlagPiecesStayWhereLetGo) {
    Drag_Free_NoCopy_PinBan game;
    game.InitGame(2, "btn", 2, root.get(), {}, -1, false);
    // This is inside area0, which spans 100 to 160, so only the flag keeps the piece from
    // snapping.
    dragTo(*btns[0], {110, 110});
    EXPECT_EQ(pos(btns[0]), (stage::Point{110, 110}));
    EXPECT_EQ(game.CrtBtn(), btns[0]);
}

class CountAreaTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        for (int i = 0; i < 6; ++i) box("area" + std::to_string(i), 10 + 130.0 * i, 10, 120, false);
        for (int i = 0; i < 20; ++i) btns.push_back(box("btn" + std::to_string(i), 10 + 38.0 * i, 500, 30));
    }
    // Drops `count` items, from `next` on, into area `a`.
    void fill(int a, int count) {
        // Rows of four, 20 apart and 25 down: the sixth item (k = 5) of area 0 lands at (40, 45).
        // `next` runs on between calls, so each call takes items not used before.
        for (int k = 0; k < count; ++k, ++next)
            dragTo(*btns[next], {20 + 130.0 * a + 20 * (k % 4), 20 + 25.0 * (k / 4)});
    }
    std::vector<stage::NodePtr> btns;
    std::size_t next = 0;
    Drag_Free_NoCopy_CountArea game;
};

TEST_F(CountAreaTest, TheCountInEachAreaMustMatchWhateverItemsLieThere) {
    game.InitGame("btn", "area", 20, 6, {6, 4, 2, 1, 3, 1}, root.get());
    EXPECT_THAT(log, ElementsAre("restart"));
    fill(0, 6);
    fill(1, 4);
    fill(2, 2);
    fill(3, 1);
    fill(4, 3);
    log.clear();
    // Sixteen items are placed and area 5 is still empty; a failed check logs the counts found,
    // then the counts wanted.
    EXPECT_FALSE(game.Check());
    EXPECT_THAT(log, ElementsAre("6,4,2,1,3,0 6,4,2,1,3,1"));
    fill(5, 1);
    EXPECT_TRUE(game.Check());
    // Area 2 spans 270 to 390, so areas 0 and 2 now hold 5 and 3 instead of 6 and 2.
    dragTo(*btns[0], {300, 30});  // from area 0 to area 2
    EXPECT_FALSE(game.Check());
    game.Restart();
    EXPECT_EQ(pos(btns[0]), (stage::Point{10, 500}));
}

TEST_F(CountAreaTest, AnItemCountsForEveryAreaHoldingItsPositionItsHomeIncluded) {
    auto homes = box("area6", 0, 480, 100, false);  // holds the homes of items 0 to 2
    // Moved to the bottom of the stack, as a child added last would be drawn over the items.
    root->moveChild(homes.get(), 0);
    Drag_Free_NoCopy_CountArea atHome;
    atHome.InitGame("btn", "area", 20, 7, {0, 0, 0, 0, 0, 0, 3}, root.get());
    EXPECT_TRUE(atHome.Check());

    box("area7", 100, 10, 120, false);  // overlaps area0 and area1
    Drag_Free_NoCopy_CountArea overlapping;
    // Item 0 leaves area6, which drops from 3 to 2, and at (125, 50) it adds one to both area0 and
    // area7; area1 starts at 140 and gets none.
    overlapping.InitGame("btn", "area", 20, 8, {1, 0, 0, 0, 0, 0, 2, 1}, root.get());
    dragTo(*btns[0], {125, 50});  // inside area0 and area7
    EXPECT_TRUE(overlapping.Check());
}

}  // namespace
}  // namespace tally::enginetest
