/*
 * Plays two drag templates on boards of named boxes: Drag_Fill, where each place wants one item,
 * and Drag_Classify, where several items may share an area. Each test lays out the boxes first,
 * since the set-up call finds them under the root by name prefix and number, then drags items and
 * asks Check for the verdict. The answer lists run opposite ways: for Drag_Fill entry k names the
 * item for place k, for Drag_Classify entry k names the area for item k.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Drag_Classify.h"
#include "Vemora/Games/Drag_Fill.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Games::Drag_Classify;
using Vemora::Games::Drag_Fill;

using FillTest = DragTest;

TEST_F(FillTest, AnItemSnapsOntoTheLowestPlaceAndCountsOnlyOnItsOwn) {
    auto area0 = box("area0", 200, 100);
    auto area1 = box("area1", 220, 100);
    auto btn0 = box("btn0", 20, 400);
    auto btn1 = box("btn1", 80, 400);
    Drag_Fill game;
    game.Init("btn", "area", {0, 1}, root.get());
    // Set-up stores each item's home in its "pos" field; an item driven off its place and a
    // restart both end there.
    EXPECT_EQ(btn1->fields().get<stage::Point>("pos"), (stage::Point{80, 400}));

    dragTo(*btn1, {230, 110});  // inside both places
    EXPECT_EQ(pos(btn1), pos(area0));
    dragTo(*btn0, {250, 110});  // inside place 1 only
    EXPECT_EQ(pos(btn0), pos(area1));
    EXPECT_FALSE(game.Check()) << "each item lies on the other's place";

    // x 205 lies left of place 1, which starts at 220, so only place 0 can take the item.
    dragTo(*btn0, {205, 105});
    EXPECT_EQ(pos(btn1), (stage::Point{80, 400})) << "a place holds one item: item 1 went home";
    EXPECT_FALSE(game.Check()) << "place 1 empty";
    dragTo(*btn1, {250, 135});
    EXPECT_TRUE(game.Check());

    dragTo(*btn1, {500, 300});
    EXPECT_EQ(pos(btn1), (stage::Point{500, 300}));
    game.Restart();
    EXPECT_EQ(pos(btn0), (stage::Point{20, 400}));
    EXPECT_EQ(pos(btn1), (stage::Point{80, 400}));
    EXPECT_EQ(game.Btns(), (std::vector<stage::NodePtr>{btn0, btn1}));
}

TEST_F(FillTest, NegativeAnswersSkipAPlaceAndAnswersBeyondTheItemsFail) {
    box("area0", 200, 100);
    box("area1", 300, 100);
    auto btn0 = box("btn0", 20, 400);
    box("btn1", 80, 400);
    Drag_Fill game;
    // Place 1 stays empty, yet the check passes, because -1 asks nothing of it.
    game.Init("btn", "area", {0, -1}, root.get());
    dragTo(*btn0, {200, 100});
    EXPECT_TRUE(game.Check());

    Drag_Fill wrong;
    wrong.Init("btn", "area", {0, 5}, root.get());
    log.clear();
    dragTo(*btn0, {200, 100});
    EXPECT_FALSE(wrong.Check());
    EXPECT_THAT(log, ElementsAre("Drag_Fill: answer 5 names no item"));
}

class ClassifyTest : public DragTest {
protected:
    // The areas are 150 wide and start 200 apart, which leaves gaps of 50 that belong to none.
    // Item i starts at x 20 + 60 * i on y 400, well below them.
    void SetUp() override {
        DragTest::SetUp();
        areas = {box("area0", 0, 0, 150, false), box("area1", 200, 0, 150, false),
                 box("area2", 400, 0, 150, false)};
        for (int i = 0; i < 8; ++i) btns.push_back(box("btn" + std::to_string(i), 20 + 60.0 * i, 400));
    }
    std::vector<stage::NodePtr> areas, btns;
    Drag_Classify game;
};

TEST_F(ClassifyTest, EachItemMustLieAnywhereInTheAreaOfItsGroup) {
    game.InitGame("btn", "area", 3, {0, 0, 0, 2, 2, 1, 1, 1}, root.get());
    EXPECT_THAT(log, ElementsAre("restart"));
    const int groupOf[] = {0, 0, 0, 2, 2, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        double left = 200.0 * groupOf[i];
        // Item 7, of group 1, goes to (315, 90), inside area 1, which spans x 200 to 350 and y 0
        // to 150.
        dragTo(*btns[static_cast<std::size_t>(i)], {left + 10 + 15 * i, 20.0 + 10 * i});
        EXPECT_EQ(pos(btns[static_cast<std::size_t>(i)]), (stage::Point{left + 10 + 15 * i, 20.0 + 10 * i}))
            << "no snap without the flag";
    }
    EXPECT_TRUE(game.Check());
    dragTo(*btns[4], {250, 50});  // into area1
    EXPECT_FALSE(game.Check());
    // A list given to Check is judged instead of the one from set-up. For item 4, 1 wants area 1,
    // -1 accepts it where it is, and -2 wants it outside all areas.
    EXPECT_TRUE(game.Check({0, 0, 0, 2, 1, 1, 1, 1}));
    EXPECT_TRUE(game.Check({0, 0, 0, 2, -1, 1, 1, 1}));
    EXPECT_FALSE(game.Check({0, 0, 0, 2, -2, 1, 1, 1})) << "an item of no area lying in one";
    dragTo(*btns[4], {300, 300});  // below the areas
    EXPECT_TRUE(game.Check({0, 0, 0, 2, -2, 1, 1, 1})) << "and outside them";
    log.clear();
    EXPECT_FALSE(game.Check({0, 0, 0, 2, 7, 1, 1, 1}));
    EXPECT_FALSE(game.Check({0, 0}));
    EXPECT_THAT(log,
                ElementsAre("Drag_Classify: answer 7 names no area", "Drag_Classify: no answer for item 2"));

    game.Restart();
    EXPECT_FALSE(game.Check()) << "items at home lie in no area";
}

TEST_F(ClassifyTest, APressRaisesTheItemAndTheFlagSnapsIt) {
    game.InitGame("btn", "area", 3, {0, 0, 0, 2, 2, 1, 1, 1}, root.get(), true);
    // The answer for item 0 is area 0, yet it snaps to area 1: the snap follows the drop, not the
    // answer.
    dragTo(*btns[0], {260, 70});
    EXPECT_EQ(root->children().back(), btns[0]);
    EXPECT_EQ(pos(btns[0]), pos(areas[1]));
}

TEST_F(ClassifyTest, RestartShowsTheItemsUnscaledAndUnturned) {
    btns[2]->setRotation(40);
    btns[2]->setScaleX(0.5);
    btns[2]->setScaleY(2);
    game.InitGame("btn", "area", 3, {0, 0, 0, 2, 2, 1, 1, 1}, root.get());
    // Set-up itself restarts the board, so turns and scales made before it are dropped, and item 2
    // keeps only its home, 20 + 60 * 2 = 140.
    EXPECT_EQ(btns[2]->matrix(), stage::Matrix::translation(140, 400));
}

TEST_F(ClassifyTest, TheRotateButtonTurnsTheItemReleasedLast) {
    auto rotate = box("btnRotate", 700, 500);
    game.InitGame("btn", "area", 3, {0, 0, 0, 2, 2, 1, 1, 1}, root.get());
    clickOn(*rotate);
    EXPECT_EQ(game.CrtBtn(), nullptr);
    dragTo(*btns[3], {450, 50});
    dragTo(*btns[5], {250, 50});
    clickOn(*rotate);
    clickOn(*rotate);
    // Two clicks give -2, so the default step is -1, and item 3, released earlier, is not turned.
    EXPECT_DOUBLE_EQ(btns[5]->rotation(), -2);
    EXPECT_DOUBLE_EQ(btns[3]->rotation(), 0);
    game.Restart();
    // The restart also forgets the item released last, so this click turns nothing.
    clickOn(*rotate);
    EXPECT_DOUBLE_EQ(btns[5]->rotation(), 0);
}

TEST_F(ClassifyTest, TheRotateStepIsASetUpArgument) {
    auto rotate = box("btnRotate", 700, 500);
    game.InitGame("btn", "area", 3, {0, 0, 0, 2, 2, 1, 1, 1}, root.get(), false, 45);
    dragTo(*btns[1], {50, 50});
    clickOn(*rotate);
    EXPECT_DOUBLE_EQ(btns[1]->rotation(), 45);
}

}  // namespace
}  // namespace tally::enginetest
