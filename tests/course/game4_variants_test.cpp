// The fourth game's variants with rules of their own, driven through a
// controller made by the class registry: the dice, the seven animations,
// the sorting of 36 items into six boxes, the bar chart and the restarts of
// the two own drawing boards; and which variants have a check or a next
// button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/variant_kit.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

using Codes::StdButton;

class Game4Test : public VariantTest {};

TEST_F(Game4Test, OnlyVariantSeventeenLeadsOnAndSixVariantsHaveNoCheck) {
    const auto& numbers = registry.variants("Codes.game4");
    std::set<std::string> known(numbers.begin(), numbers.end());
    const std::set<std::string> noCheck = {"3", "5", "8", "10", "20", "22"};
    for (int n = 1; n <= 24; ++n) {
        const std::string v = std::to_string(n);
        SCOPED_TRACE("variant " + v);
        ASSERT_TRUE(known.count(v));
        auto made =
            std::dynamic_pointer_cast<Codes::Controller>(registry.create("Codes.game4", {frames(1), v}));
        ASSERT_TRUE(made);
        const auto& buttons = made->kind().buttons;
        EXPECT_EQ(buttons.count(StdButton::Check) == 0, noCheck.count(v) == 1);
        EXPECT_EQ(buttons.count(StdButton::Next) == 1, n == 17);
        EXPECT_EQ(buttons.count(StdButton::Prev), 1u);
        if (n == 17) {
            EXPECT_EQ(made->kind().next, "Game5");
        }
    }
}

// --- Variant 5: the dice -----------------------------------------------------

std::vector<BoardPart> diceChildren() {
    std::vector<BoardPart> kids = {{"touzi", 18, 500, 300, 80}};
    for (int i = 0; i < 4; ++i) kids.push_back({"btn" + std::to_string(i), 1, 100.0 + 80 * i, 500});
    return kids;
}

TEST_F(Game4Test, DiceRollsForASecondIgnoringClicksThenRestsOnAFace) {
    start("Codes.game4", "5", diceChildren());
    stage::Clip& dice = clipAt("touzi");
    std::set<int> faces;
    for (int roll = 0; roll < 30; ++roll) {
        clickOn(dice);
        EXPECT_FALSE(dice.takesPointer());
        EXPECT_EQ(dice.frame(), 2);
        stage.advance(500);
        const int midway = dice.frame();
        click("touzi");  // a click raised while it rolls starts nothing
        EXPECT_EQ(dice.frame(), midway);
        stage.advance(560);  // timers fire on the frame ticks
        ASSERT_GE(dice.frame(), 13);
        ASSERT_LE(dice.frame(), 18);
        EXPECT_FALSE(dice.playing());
        EXPECT_TRUE(dice.takesPointer());
        faces.insert(dice.frame());
    }
    EXPECT_GE(faces.size(), 4u);
}

TEST_F(Game4Test, RestartCancelsTheRollAndTakesEveryPieceHome) {
    start("Codes.game4", "5", diceChildren());
    stage::Clip& piece = clipAt("btn2");
    piece.setX(700);
    click("touzi");
    stage.advance(300);
    click("btnRestart");
    EXPECT_EQ(piece.x(), 260);
    EXPECT_EQ(clipAt("touzi").frame(), 1);
    EXPECT_TRUE(clipAt("touzi").takesPointer());
    stage.advance(1500);
    EXPECT_EQ(clipAt("touzi").frame(), 1);  // the cancelled roll never lands
    EXPECT_EQ(check(), std::nullopt);
}

// --- Variant 7: start five of seven animations -----------------------------

TEST_F(Game4Test, AnimationsCheerWhenAllButTwoAndFiveAreStarted) {
    std::vector<BoardPart> kids;
    for (int i = 0; i < 7; ++i) kids.push_back({"btn" + std::to_string(i), 10, 60.0 + 100 * i, 300});
    start("Codes.game4", "7", kids);
    struct Case {
        std::vector<int> clicked;
        std::optional<bool> verdict;
    };
    const std::vector<Case> cases = {
        {{0, 1, 3, 4, 6}, true},
        {{0, 1, 2, 3, 4, 5, 6}, true},
        {{0, 1, 3, 6}, false},        // clip 4 untouched
        {{1, 2, 3, 4, 5, 6}, false},  // clip 0 untouched
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clicked));
        click("btnRestart");
        for (int i = 0; i < 7; ++i) EXPECT_EQ(clipAt("btn" + std::to_string(i)).frame(), 1);
        for (int i : c.clicked) click("btn" + std::to_string(i));
        stage.tick();
        EXPECT_EQ(check(), c.verdict);
    }
    // A click plays from frame 2 again, even on a clip under way.
    click("btn0");
    stage.tick();
    stage.tick();
    click("btn0");
    EXPECT_EQ(clipAt("btn0").frame(), 2);
    EXPECT_TRUE(clipAt("btn0").playing());
}

// --- Variant 12: sort 36 items into six boxes --------------------------------

class SortTest : public Game4Test {
protected:
    // Boxes of 100 side by side at x = 0, 100, ...; items of 10 at home
    // along the bottom.
    void SetUp() override {
        Game4Test::SetUp();
        std::vector<BoardPart> kids;
        for (int a = 0; a < 6; ++a) kids.push_back({"area" + std::to_string(a), 1, 100.0 * a, 0, 100});
        for (int i = 0; i < 36; ++i) kids.push_back({"btn" + std::to_string(i), 1, 20.0 * i, 400, 10});
        start("Codes.game4", "12", kids);
    }
    void put(int item, double x, double y) {
        clipAt("btn" + std::to_string(item)).setX(x);
        clipAt("btn" + std::to_string(item)).setY(y);
    }
    // Kind 0 items 0..17, kind 1 18..23, kind 2 24..35: box a gets items
    // 3a..3a+2, 18+a, 24+2a and 25+2a, in a row.
    void sortAll() {
        for (int a = 0; a < 6; ++a) {
            const std::vector<int> items = {3 * a, 3 * a + 1, 3 * a + 2, 18 + a, 24 + 2 * a, 25 + 2 * a};
            for (size_t k = 0; k < items.size(); ++k) put(items[k], 100.0 * a + 5 + 15 * k, 40);
        }
    }
};

TEST_F(SortTest, EachBoxWantsThreeOneAndTwoOfTheThreeKinds) {
    sortAll();
    EXPECT_EQ(check(), true);
    EXPECT_TRUE(logged("cheer"));

    // Box 0: a kind-1 item swapped for a kind-0 one of box 1 (total 6, kinds 4 0 2).
    sortAll();
    put(18, 120, 40);
    put(3, 50, 40);
    log.clear();
    EXPECT_EQ(check(), false);
    EXPECT_TRUE(logged("4 0 2"));

    // Box 0 with five items fails on the total alone, without the kinds line.
    sortAll();
    put(0, 560, 70);
    log.clear();
    EXPECT_EQ(check(), false);
    EXPECT_FALSE(logged("2 1 2"));
    EXPECT_FALSE(logged("cheer"));
}

TEST_F(SortTest, AnItemAcrossTheBorderOfTwoBoxesCountsOnlyInTheBoxHoldingItsPosition) {
    sortAll();
    // Item 2 (kind 0) of box 0 and item 3 (kind 0) of box 1 go away; item 2
    // lies across the border of boxes 0 and 1, its position in box 0: box 1
    // lacks one.
    put(3, 700, 300);
    put(2, 95, 70);
    EXPECT_EQ(check(), false);
    put(2, 105, 70);  // its position now in box 1: box 0 lacks one
    EXPECT_EQ(check(), false);
    put(3, 50, 70);
    EXPECT_EQ(check(), true) << "across the border, each box with its own six";
}

TEST_F(SortTest, APressRaisesTheItemAndRestartTakesEveryItemHome) {
    stage::Clip& item = clipAt("btn0");
    press(item);
    EXPECT_EQ(items().back().get(), &item);
    stage.pointerMove({300, 50});
    stage.pointerUp();
    EXPECT_NE(item.y(), 400);
    sortAll();
    click("btnRestart");
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(clipAt("btn" + std::to_string(i)).x(), 20.0 * i);
        EXPECT_EQ(clipAt("btn" + std::to_string(i)).y(), 400);
    }
}

// --- Variant 24: the bar chart -------------------------------------------------

class ChartTest : public Game4Test {
protected:
    void SetUp() override {
        Game4Test::SetUp();
        std::vector<BoardPart> kids;
        for (int cell = 0; cell < 40; ++cell) kids.push_back({"btn" + std::to_string(cell), 1, 0, 0, 10});
        for (int k = 0; k < 5; ++k) kids.push_back({"btnC" + std::to_string(k), 2, 600, 60.0 * k});
        start("Codes.game4", "24", kids);
    }
    // Paints `rows` cells of the column, from the bottom, in palette colour `colour`.
    void paint(int column, int rows, int colour, int from = 0) {
        click("btnC" + std::to_string(colour));
        for (int row = from; row < from + rows; ++row) click("btn" + std::to_string(column * 10 + row));
    }
};

TEST_F(ChartTest, ColumnsNeedEightSevenTenAndNinePaintedCellsInAnyColours) {
    paint(0, 8, 0);
    paint(1, 7, 2);
    paint(2, 5, 1);
    paint(2, 5, 3, 5);
    paint(3, 9, 0);
    EXPECT_EQ(check(), true);

    // Two cream cells in column 0 still count as unpainted; a cell painted
    // twice counts once.
    paint(0, 2, 4, 8);
    paint(1, 1, 3);
    EXPECT_EQ(check(), true);

    // One cell too many in column 1, then one too few in column 3.
    paint(1, 1, 0, 7);
    EXPECT_EQ(check(), false);
    click("btnRestart");
    paint(0, 8, 0);
    paint(1, 7, 0);
    paint(2, 10, 0);
    paint(3, 8, 0);
    EXPECT_EQ(check(), false);
    // Restart leaves every cell unpainted.
    click("btnRestart");
    EXPECT_EQ(clipAt("btn0").fields().get<int>("ans", 99), -1);
}

// --- Variants 10 and 22: what a restart keeps ----------------------------------

class BoardTest : public Game4Test {
protected:
    void startBoard(const std::string& variant) {
        std::vector<BoardPart> kids = {{"mcBoard", 1, 100, 100, 400},
                                       {"mcColorBoard", 1, 600, 100, 10},
                                       {"region", 1, 600, 400, 10},
                                       {"mcPen", 5, 0, 0, 5}};
        for (int k = 0; k < 4; ++k)
            kids.push_back({"mcColorBoard/btnC" + std::to_string(k), 2, 0, 20.0 + 50 * k});
        for (int k = 1; k <= 4; ++k) kids.push_back({"region/btnL" + std::to_string(k), 2, 50.0 * k, 0});
        start("Codes.game4", variant, kids);
    }
    size_t strokeCommands() {
        auto area = ctl->childByName("drawingArea");
        auto strokes =
            std::dynamic_pointer_cast<stage::DrawingNode>(area ? area->childByName("strokes") : nullptr);
        return strokes ? strokes->strokes().commands().size() : 0;
    }
    void drawStroke() {
        stage.pointerMove({200, 200});
        stage.tick();
        stage.pointerDown();
        stage.pointerMove({250, 230});
        stage.tick();
        stage.pointerMove({260, 240});
        stage.pointerUp();
    }
};

TEST_F(BoardTest, RestartOfVariantTenLogsAndSetsThePenBackToBlack) {
    startBoard("10");
    click("mcColorBoard/btnC3");
    EXPECT_EQ(clipAt("mcPen").frame(), 5);
    drawStroke();
    ASSERT_GT(strokeCommands(), 0u);
    click("btnRestart");
    EXPECT_TRUE(logged("restart"));
    EXPECT_EQ(strokeCommands(), 0u);
    EXPECT_EQ(clipAt("mcPen").frame(), 1);
}

TEST_F(BoardTest, RestartOfVariantTwentyTwoGivesBackTheUntouchedBoard) {
    startBoard("22");
    const int pen = clipAt("mcPen").frame(), blue = clipAt("mcColorBoard/btnC3").frame();
    click("mcColorBoard/btnC3");
    click("region/btnL3");
    drawStroke();
    ASSERT_GT(strokeCommands(), 0u);
    click("btnRestart");
    EXPECT_EQ(strokeCommands(), 0u);
    EXPECT_EQ(clipAt("mcPen").frame(), pen);
    EXPECT_EQ(clipAt("mcColorBoard/btnC3").frame(), blue) << "green no longer shows as chosen";
    EXPECT_EQ(clipAt("region/btnL3").frame(), 1);
    EXPECT_EQ(clipAt("region/btnL1").frame(), 2) << "the first size is chosen again";
}

}  // namespace
}  // namespace tally::enginetest

namespace tally::enginetest {
namespace {

// Content lacking a child the rule needs: one log line names it at the
// set-up, and the check fails however the rest is solved.
TEST_F(Game4Test, AMissingChildLogsItsNameAndFailsTheCheck) {
    std::vector<BoardPart> clips;
    for (int i = 0; i < 7; ++i)
        if (i != 4) clips.push_back({"btn" + std::to_string(i), 10, 60.0 + 100 * i, 300});
    start("Codes.game4", "7", clips);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("no child btn4") != std::string::npos;
    }));
    for (int i : {0, 1, 3, 6}) click("btn" + std::to_string(i));
    EXPECT_EQ(check(), false);
}

TEST_F(Game4Test, AChartWithoutACellFailsItsCheckWithOneLine) {
    std::vector<BoardPart> kids;
    for (int cell = 0; cell < 40; ++cell)
        if (cell != 15) kids.push_back({"btn" + std::to_string(cell), 1, 0, 0, 10});
    for (int k = 0; k < 5; ++k) kids.push_back({"btnC" + std::to_string(k), 2, 600, 60.0 * k});
    start("Codes.game4", "24", kids);
    for (int cell = 0; cell < 40; ++cell)
        if (cell != 15 && cell % 10 < std::vector<int>{8, 7, 10, 9}[cell / 10])
            click("btn" + std::to_string(cell));
    EXPECT_EQ(check(), false);
    EXPECT_TRUE(logged("bar chart: cell 15 is missing"));
}

}  // namespace
}  // namespace tally::enginetest
