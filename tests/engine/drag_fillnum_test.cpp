#include <gmock/gmock.h>

#include "Vemora/Games/Drag_FillNum.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Games::Drag_FillNum;

class FillNumTest : public DragTest {
protected:
    // Slots area0.. at the given places, then tiles btn0.. in a row at y 400
    // (tiles drawn above the slots).
    void layOut(const std::vector<stage::Point>& slots, int tiles) {
        for (std::size_t i = 0; i < slots.size(); ++i)
            areas.push_back(box("area" + std::to_string(i), slots[i].x, slots[i].y));
        for (int i = 0; i < tiles; ++i) btns.push_back(box("btn" + std::to_string(i), 20 + 50.0 * i, 400));
    }
    std::vector<stage::NodePtr> areas, btns;
    Drag_FillNum game;
};

TEST_F(FillNumTest, SetUpWritesTheNumbersAndStoresTheHomes) {
    layOut({{200, 100}}, 2);
    game.Init("btn", "area", {10, 3}, {3}, root.get());
    EXPECT_EQ(text(btns[0]), "10");
    EXPECT_EQ(text(btns[1]), "3");
    EXPECT_EQ(btns[1]->fields().get<stage::Point>("pos"), (stage::Point{70, 400}));
    EXPECT_FALSE(btns[1]->fields().has("trans")) << "only transform mode keeps the home transform";
    EXPECT_EQ(game.Areas(), std::vector<stage::NodePtr>{areas[0]});
}

TEST_F(FillNumTest, ADropSnapsOntoTheLowestSlotHoldingTheTilePosition) {
    layOut({{200, 100}, {220, 100}}, 1);
    game.Init("btn", "area", {5}, {5, 5}, root.get());
    dragTo(*btns[0], {230, 110});  // inside both slots
    EXPECT_EQ(pos(btns[0]), (stage::Point{200, 100}));
    dragTo(*btns[0], {250, 110});  // inside area1 only
    EXPECT_EQ(pos(btns[0]), (stage::Point{220, 100}));
    EXPECT_EQ(stage.dragged(), nullptr);

    // Let go outside every slot: it stays there, also through a check, until a restart.
    dragTo(*btns[0], {500, 300});
    EXPECT_EQ(pos(btns[0]), (stage::Point{500, 300}));
    game.Check();
    EXPECT_EQ(pos(btns[0]), (stage::Point{500, 300}));
    game.Restart();
    EXPECT_EQ(pos(btns[0]), (stage::Point{20, 400}));
}

TEST_F(FillNumTest, TheDropTestsTheTilePositionTheCheckTheSlotPosition) {
    layOut({{200, 200}}, 1);
    game.Init("btn", "area", {7}, {7}, root.get());
    // Position just left of the slot: no snap, but the tile's box covers the
    // slot's position, so it counts at the check.
    dragTo(*btns[0], {170, 190});
    EXPECT_EQ(pos(btns[0]), (stage::Point{170, 190}));
    EXPECT_TRUE(game.Check());
    EXPECT_EQ(text(areas[0]), "7");

    // Position inside the slot's box but the tile's box misses the slot's
    // position: it snaps, so it counts anyway.
    dragTo(*btns[0], {239, 239});
    EXPECT_EQ(pos(btns[0]), (stage::Point{200, 200}));
}

TEST_F(FillNumTest, TheTilePositionGoesUnconvertedToTheScreenTest) {
    root->setPosition(100, 0);
    layOut({{100, 100}}, 1);  // on screen at 200..240
    game.Init("btn", "area", {1}, {1}, root.get());
    dragTo(*btns[0], {110, 110});  // drawn on the slot, yet (110, 110) is no screen point of it
    EXPECT_EQ(pos(btns[0]), (stage::Point{110, 110}));
    dragTo(*btns[0], {210, 110});  // drawn beside it, yet (210, 110) is
    EXPECT_EQ(pos(btns[0]), (stage::Point{100, 100}));
}

TEST_F(FillNumTest, TheLastTileCoveringASlotIsRead) {
    layOut({{200, 100}}, 3);
    game.Init("btn", "area", {4, 8, 9}, {4}, root.get());
    dragTo(*btns[0], {200, 100});
    dragTo(*btns[1], {200, 100});
    EXPECT_FALSE(game.Check());
    EXPECT_EQ(text(areas[0]), "8");
    EXPECT_THAT(log, ElementsAre("8 4"));
    EXPECT_TRUE(game.Check({8}));
}

TEST_F(FillNumTest, SlotsAreComparedAsTexts) {
    struct Case {
        std::vector<int> nums, ans;
        std::vector<int> slotOf;  // tile i is dropped on slot slotOf[i], -1: left home
        bool solved;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{5, 6}, {0, 6}, {-1, 1}, false, " 0"},  // an empty slot is "", never "0"
        {{60, 60, 70, 70, 80, 80}, {70, 70, 80}, {-1, -1, 1, 0, -1, 2}, true, ""},
        {{60, 60, 70, 70, 80, 80}, {70, 70, 80}, {-1, -1, 0, 1, 2, -1}, true, ""},
        {{60, 60, 70, 70, 80, 80}, {70, 70, 80}, {0, -1, 1, -1, 2, -1}, false, "60 70"},
    };
    for (const auto& c : cases) {
        root->removeChildren();
        areas.clear();
        btns.clear();
        log.clear();
        std::vector<stage::Point> slots;
        for (std::size_t i = 0; i < c.ans.size(); ++i) slots.push_back({100 + 100.0 * i, 100});
        layOut(slots, static_cast<int>(c.nums.size()));
        Drag_FillNum g;
        g.Init("btn", "area", c.nums, c.ans, root.get());
        for (std::size_t i = 0; i < c.slotOf.size(); ++i)
            if (c.slotOf[i] >= 0) dragTo(*btns[i], pos(areas[static_cast<std::size_t>(c.slotOf[i])]));
        EXPECT_EQ(g.Check(), c.solved) << c.line;
        if (c.solved)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_THAT(log, ElementsAre(c.line));
    }
}

TEST_F(FillNumTest, ATileMovedOnLeavesItsSlotEmptyAndRestartClearsWhatTheCheckWrote) {
    layOut({{100, 100}, {200, 100}}, 2);
    Vemora::Games::setTextOf(*areas[1], "?");
    game.Init("btn", "area", {1, 2}, {1, 2}, root.get());
    dragTo(*btns[0], {100, 100});
    dragTo(*btns[1], {200, 100});
    EXPECT_TRUE(game.Check());
    dragTo(*btns[0], {200, 100});
    EXPECT_EQ(pos(btns[1]), (stage::Point{70, 400})) << "the tile that held slot 1 went home";
    EXPECT_FALSE(game.Check());
    EXPECT_EQ(text(areas[0]), "");
    EXPECT_EQ(text(areas[1]), "1");
    game.Restart();
    EXPECT_EQ(text(areas[0]), "");
    EXPECT_EQ(text(areas[1]), "?") << "the slot shows its text of the untouched board again";
    dragTo(*btns[0], {100, 100});
    dragTo(*btns[1], {200, 100});
    EXPECT_TRUE(game.Check());
    game.Restart();
    EXPECT_EQ(text(areas[0]), "") << "no answer of a right round is left on the fresh board";
}

TEST_F(FillNumTest, ANumberSquareIsSolvedOnlyWithEveryTileOnItsOwnSlot) {
    std::vector<stage::Point> slots;
    std::vector<int> numbers;
    for (int i = 0; i < 39; ++i) {
        slots.push_back({10 + 60.0 * (i % 13), 20 + 60.0 * (i / 13)});
        numbers.push_back(i + 1);
    }
    for (std::size_t i = 0; i < slots.size(); ++i)
        areas.push_back(box("area" + std::to_string(i), slots[i].x, slots[i].y));
    for (int i = 0; i < 39; ++i)
        btns.push_back(box("btn" + std::to_string(i), 10 + 45.0 * (i % 13), 300 + 45.0 * (i / 13)));
    game.Init("btn", "area", numbers, numbers, root.get());
    for (std::size_t i = 0; i < 39; ++i) dragTo(*btns[i], slots[i]);
    EXPECT_TRUE(game.Check());
    dragTo(*btns[20], {700, 500});
    dragTo(*btns[21], slots[20]);
    dragTo(*btns[20], slots[21]);
    EXPECT_FALSE(game.Check());
    EXPECT_THAT(log, ElementsAre("22 21"));
}

TEST_F(FillNumTest, TransformModeTakesTheSlotTransformAndRestartTheHomeOne) {
    layOut({{300, 100}}, 1);
    areas[0]->setRotation(30);
    areas[0]->setScaleX(1.5);
    areas[0]->setScaleY(1.5);
    btns[0]->setRotation(-10);
    btns[0]->setScaleX(0.5);
    btns[0]->setScaleY(0.5);
    stage::Matrix home = btns[0]->matrix();
    game.Init("btn", "area", {3}, {3}, root.get(), true);
    EXPECT_EQ(btns[0]->fields().get<stage::Matrix>("trans"), home);

    dragTo(*btns[0], {305, 105});
    EXPECT_EQ(btns[0]->matrix(), areas[0]->matrix());

    // Off every slot: back to the home rotation, position and scale kept.
    dragTo(*btns[0], {600, 400});
    EXPECT_EQ(pos(btns[0]), (stage::Point{600, 400}));
    EXPECT_NEAR(btns[0]->rotation(), -10, 1e-9);
    EXPECT_DOUBLE_EQ(btns[0]->scaleX(), 1.5);

    game.Restart();
    EXPECT_EQ(pos(btns[0]), (stage::Point{20, 400}));
    EXPECT_NEAR(btns[0]->rotation(), -10, 1e-9);
    EXPECT_NEAR(btns[0]->scaleX(), 0.5, 1e-12);
}

TEST_F(FillNumTest, AReleaseOverAClipAboveTheTileEndsItsDrag) {
    layOut({{200, 100}}, 2);
    game.Init("btn", "area", {1, 2}, {1}, root.get());
    dragTo(*btns[1], {200, 100});
    // Tile 0 passes under tile 1, which takes the release.
    dragTo(*btns[0], {200, 100});
    EXPECT_EQ(stage.dragged(), nullptr);
    EXPECT_EQ(pos(btns[0]), (stage::Point{200, 100}));
    stage.pointerMove({600, 500});
    EXPECT_EQ(pos(btns[0]), (stage::Point{200, 100}));
}

// The board a child sees is the board judged: a tile dropped onto a filled
// slot (and passing under the tile there) sends that tile home rather than
// hiding under it.
TEST_F(FillNumTest, ABoardThatLooksRightIsJudgedRight) {
    layOut({{100, 100}, {200, 100}}, 3);
    game.Init("btn", "area", {25, 60, 100}, {25, 60}, root.get());
    dragTo(*btns[2], {100, 100});  // 100 on the first slot
    dragTo(*btns[0], {100, 100});  // 25 onto it, under the 100
    dragTo(*btns[1], {200, 100});
    EXPECT_EQ(pos(btns[2]), (stage::Point{120, 400})) << "the 100 is back home, in sight";
    EXPECT_TRUE(game.Check());
    EXPECT_EQ(text(areas[0]), "25");
}

TEST_F(FillNumTest, MissingChildrenAndAnswersAreLoggedNotFollowed) {
    layOut({{200, 100}}, 1);
    game.Init("btn", "area", {1, 2}, {1}, root.get());
    EXPECT_THAT(log, ElementsAre("Drag_FillNum: no child btn1 in root"));
    dragTo(*btns[0], {200, 100});
    log.clear();
    EXPECT_FALSE(game.Check({}));
    EXPECT_THAT(log, ElementsAre("Drag_FillNum: no answer for slot 0"));
    game.Restart();
    Drag_FillNum none;
    none.Init("btn", "area", {1}, {1}, nullptr);
    EXPECT_FALSE(none.Check());
}

TEST_F(FillNumTest, ATemplateGoneOrSetUpAgainLeavesNoLiveHandlers) {
    layOut({{200, 100}}, 1);
    {
        Drag_FillNum shortLived;
        shortLived.Init("btn", "area", {1}, {1}, root.get());
    }
    dragTo(*btns[0], {205, 105});
    EXPECT_EQ(pos(btns[0]), (stage::Point{20, 400})) << "no drag without a template";

    game.Init("btn", "area", {1}, {1}, root.get());
    game.Init("btn", "area", {1}, {1}, root.get());
    dragTo(*btns[0], {205, 105});
    EXPECT_EQ(pos(btns[0]), (stage::Point{200, 100}));
}

}  // namespace
}  // namespace tally::enginetest
