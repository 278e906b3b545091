// Game 2's variants with rules of their own, each on a board of plain boxes
// holding the children it looks up: the bar chart counted by column, the
// four clocks with their snap windows and tolerances, the pictures judged by
// overlap, and the free colouring with its pen.
#include <gtest/gtest.h>

#include "engine/RowBoard.h"

namespace tally::enginetest {
namespace {

// Drives one game through simulated clicks and drags, or by setting rotations and frames directly,
// and reads the verdict check() returns: cheer, fail or none. Each fixture starts its variant's
// board in SetUp and offers helpers that turn a column, place or clock number into a child's name.
// Boards remember what was painted, chosen or dropped, so loops over such cases start the board
// again for each one; the clock loops instead overwrite the hands. Restart is sent to btnRestart
// and judged by the state it leaves in the children.
constexpr const char* kGame2 = "Codes.game2";

std::vector<std::string> family(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- Variant 7: the bar chart ---------------------------------------------

class Game2BarChart : public RowBoardTest {
protected:
    void SetUp() override {
        RowBoardTest::SetUp();
        ASSERT_TRUE(startBoard(kGame2, "7", joined(family("btn", 24), family("btnC", 5))));
    }
    // Paints `count` cells of the column from the bottom row up, in `colour`.
    void paint(int column, int count, int colour = 0, int fromRow = 0) {
        clickOn(named("btnC" + std::to_string(colour)));
        // Cells are numbered six to a column, so column 2, row 4 is btn16. Keep fromRow + count at
        // 6 or less: row 6 of column 0 would be btn6, the first cell of column 1.
        for (int row = fromRow; row < fromRow + count; ++row)
            clickOn(named("btn" + std::to_string(column * 6 + row)));
    }
    void paintCounts(const std::vector<int>& counts) {
        for (int column = 0; column < 4; ++column) paint(column, counts[static_cast<size_t>(column)]);
    }
};

TEST_F(Game2BarChart, BarsOfThreeTwoFiveAndFourFromTheBottomCheerWhateverTheColours) {
    paint(0, 3, 0);
    paint(1, 2, 1);
    paint(2, 5, 2);
    paint(3, 2, 3);
    paint(3, 2, 0, 2);
    EXPECT_EQ(check(), "cheer");
}

TEST_F(Game2BarChart, ABarThatFloatsOrHasAGapFails) {
    // The number is the first painted row: from row 4 the two cells are btn10 and btn11, from row
    // 1 they are btn7 and btn8. The count of two is right in both cases, so the empty btn6 at the
    // foot causes the failure.
    const std::vector<std::pair<const char*, int>> cases = {
        {"column 1's two cells at the top", 4},
        {"column 1's two cells with a gap below", 1},
    };
    for (const auto& [what, fromRow] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(startBoard(kGame2, "7", joined(family("btn", 24), family("btnC", 5))));
        paint(0, 3);
        paint(1, 2, 1, fromRow);
        paint(2, 5);
        paint(3, 4);
        EXPECT_EQ(check(), "fail");
    }
    ASSERT_TRUE(startBoard(kGame2, "7", joined(family("btn", 24), family("btnC", 5))));
    paintCounts({3, 2, 5, 4});
    // Once row 4 is white, rows 0 to 3 and row 5 are still coloured: five cells, the right number
    // for this column. A plain count would cheer, so the failure shows that the bar is read from
    // the bottom up to the first white cell.
    paint(2, 1, 1, 5);  // the cell above column 2's bar, with a white one between
    paint(2, 1, 4, 4);
    EXPECT_EQ(check(), "fail") << "six painted, but the bar reads four";
}

TEST_F(Game2BarChart, ACountOffByOneInAnyColumnFails) {
    const std::vector<int> right = {3, 2, 5, 4};
    // Eight boards, two for each column. The changed counts stay between 1 (column 1, one fewer)
    // and 6 (column 2, one more), so the painting never runs past a column's six rows.
    for (int column = 0; column < 4; ++column)
        for (int delta : {-1, +1}) {
            SCOPED_TRACE("column " + std::to_string(column) + (delta < 0 ? " one fewer" : " one more"));
            ASSERT_TRUE(startBoard(kGame2, "7", joined(family("btn", 24), family("btnC", 5))));
            std::vector<int> counts = right;
            counts[static_cast<size_t>(column)] += delta;
            paintCounts(counts);
            EXPECT_EQ(check(), "fail");
        }
}

TEST_F(Game2BarChart, WhiteCellsCountAsUnpaintedAndARepaintedCellCountsOnce) {
    paintCounts({3, 2, 5, 4});
    paint(0, 1, 4, 3);  // a fourth cell of column 0, painted white
    paint(1, 1, 2, 0);  // column 1's first cell painted again, in blue
    EXPECT_EQ(check(), "cheer");
    paint(1, 1, 4, 1);  // column 1's second cell painted over in white
    EXPECT_EQ(check(), "fail");
}

TEST_F(Game2BarChart, RestartLeavesEveryColumnEmpty) {
    paintCounts({3, 2, 5, 4});
    dispatchClick(named("btnRestart"));
    // The fallback of 99 differs from -1, so a cell without the field cannot pass for one that
    // restart set back to unpainted.
    EXPECT_EQ(named("btn0").fields().get<int>("ans", 99), -1);
    EXPECT_EQ(check(), "fail");
}

// --- Variant 10: five of sixteen ---------------------------------------------

class Game2FiveOfSixteen : public RowBoardTest {
protected:
    void SetUp() override {
        RowBoardTest::SetUp();
        ASSERT_TRUE(startBoard(kGame2, "10", family("btn", 16)));
    }
    stage::Clip& clip(int i) { return dynamic_cast<stage::Clip&>(named("btn" + std::to_string(i))); }
    void choose(const std::vector<int>& clips) {
        for (int i : clips) clickOn(clip(i));
    }
};

TEST_F(Game2FiveOfSixteen, OnlyTheFiveRightClipsCheer) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"the five", {2, 6, 10, 11, 15}},
        {"four of them", {2, 6, 10, 11}},
        {"the five and one more", {2, 6, 10, 11, 15, 0}},
        {"four and a wrong one", {2, 6, 10, 11, 14}},
    };
    for (const auto& [what, clips] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(startBoard(kGame2, "10", family("btn", 16)));
        choose(clips);
        // The expected verdict hangs on the case's label: if the text in the table changes, this
        // comparison must change with it, or the right answer is expected to fail.
        EXPECT_EQ(check(), what == "the five" ? "cheer" : "fail");
    }
}

TEST_F(Game2FiveOfSixteen, ASecondClickUnchoosesAndAnyOtherFrameIsChosen) {
    choose({2, 6, 10, 11, 15, 3});
    clickOn(clip(3));
    EXPECT_EQ(clip(3).frame(), 1);
    EXPECT_EQ(check(), "cheer");
    // Frame 5 is neither unchosen (1) nor chosen (2). Going to 2 from here rules out a toggle that
    // chooses a clip from frame 1 alone.
    clip(4).showFrame(5);
    clickOn(clip(4));
    EXPECT_EQ(clip(4).frame(), 2) << "a clip on another frame is chosen, not unchosen";
    dispatchClick(named("btnRestart"));
    for (int i : {2, 4, 15}) EXPECT_EQ(clip(i).frame(), 1);
}

// --- Variant 12: four clocks ------------------------------------------------

class Game2FourClocks : public RowBoardTest {
protected:
    void SetUp() override {
        RowBoardTest::SetUp();
        start();
    }
    // The clocks with their hands, but for those `without`.
    bool start(std::vector<std::string> without = {}) {
        return startBoard(kGame2, "12", {}, without) != nullptr;
    }
    stage::Node& hour(int k) { return named("c" + std::to_string(k) + "/btn0"); }
    stage::Node& minute(int k) { return named("c" + std::to_string(k) + "/btn1"); }
    // Turns the hand to `rotation` and lets it go over itself.
    void letGo(stage::Node& hand, double rotation) {
        hand.setRotation(rotation);
        clickOn(hand);
    }
    // Sets the rotations without a click, so no hand snaps and check() sees the exact angles
    // given. The list needs four hour angles, one per clock, as the index is not checked.
    void setAll(std::vector<double> hours, double minutes = 180) {
        for (int k = 0; k < 4; ++k) {
            hour(k).setRotation(hours[static_cast<size_t>(k)]);
            minute(k).setRotation(minutes);
        }
    }
};

TEST_F(Game2FourClocks, HourHandsSnapOnlyInsideTheirWindows) {
    struct Case {
        int clock;
        double letGoAt, expected;
    };
    // Each target is a half hour at 30 degrees an hour: 105 is 3.5 hours, and -75 is 285 degrees,
    // or 9.5 hours. The windows are not centred on their targets: clock 0 snaps at 92 and at 111,
    // 13 below and 6 above, but not at 91 or 112.
    const Case cases[] = {
        {0, 92, 105},  {0, 111, 105}, {0, 91, 91},     {0, 112, 112},  {1, -80, -75},
        {1, -56, -75}, {1, -81, -81}, {2, -112, -105}, {2, -88, -105}, {2, -87, -87},
        {3, 63, 75},   {3, 87, 75},   {3, 88, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clock " + std::to_string(c.clock) + " let go at " + std::to_string(c.letGoAt));
        letGo(hour(c.clock), c.letGoAt);
        EXPECT_DOUBLE_EQ(hour(c.clock).rotation(), c.expected);
    }
    letGo(minute(0), 170);
    EXPECT_DOUBLE_EQ(minute(0).rotation(), 170) << "minute hands never snap";
}

TEST_F(Game2FourClocks, CheckKeepsItsRangeAroundEachHalfHourAndEightDegreesOnTheSix) {
    struct Case {
        const char* what;
        std::vector<double> hours;
        double minutes;
        const char* verdict;
    };
    // The accepted range differs from the snap window. Clock 0 passes at 112, where a released
    // hand would not snap, and clock 1 fails at -77, where it would snap to -75. Minute hands at
    // 172 are 8 degrees from 180 and pass; at 171 they are 9 away and fail.
    const Case cases[] = {
        {"the four times", {105, -75, -105, 75}, 180, "cheer"},
        {"minute hands at -180", {105, -75, -105, 75}, -180, "cheer"},
        {"clock 0 at 112", {112, -75, -105, 75}, 180, "cheer"},
        {"clock 0 at 113", {113, -75, -105, 75}, 180, "fail"},
        {"clock 1 at -76", {105, -76, -105, 75}, 180, "cheer"},
        {"clock 1 at -77", {105, -77, -105, 75}, 180, "fail"},
        {"clock 2 at -108", {105, -75, -108, 75}, 180, "cheer"},
        {"clock 3 at 66", {105, -75, -105, 66}, 180, "fail"},
        {"minute hands at 172", {105, -75, -105, 75}, 172, "cheer"},
        {"minute hands at -172", {105, -75, -105, 75}, -172, "cheer"},
        {"minute hands at 171", {105, -75, -105, 75}, 171, "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setAll(c.hours, c.minutes);
        EXPECT_EQ(check(), c.verdict);
        stage.advance(4000);  // the feedback clip ends
    }
}

TEST_F(Game2FourClocks, OneWrongMinuteHandFailsAndRestartPutsEveryHandAtTwelve) {
    setAll({105, -75, -105, 75});
    minute(3).setRotation(0);
    EXPECT_EQ(check(), "fail");
    stage.advance(4000);
    dispatchClick(named("btnRestart"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(hour(k).rotation(), 0);
        EXPECT_DOUBLE_EQ(minute(k).rotation(), 0);
    }
    EXPECT_EQ(check(), "fail");
}

TEST_F(Game2FourClocks, AMissingClockIsLoggedAndFailsTheCheck) {
    ASSERT_TRUE(start({"c2"}));
    EXPECT_TRUE(logged("Codes.game2: no child c2 in Codes.game2"));
    // setAll() would also look up the hands of the absent clock 2, so the other three clocks are
    // set by hand to their right angles. The failure then comes from the absent clock alone.
    for (int k : {0, 1, 3}) minute(k).setRotation(180);
    hour(0).setRotation(105);
    hour(1).setRotation(-75);
    hour(3).setRotation(75);
    EXPECT_EQ(check(), "fail");
    EXPECT_TRUE(logged("game2 12: clock c2 has no hands"));
}

// --- Variant 25: pictures judged by overlap ----------------------------------

class Game2OverlapPlaces : public RowBoardTest {
protected:
    void SetUp() override {
        RowBoardTest::SetUp();
        ASSERT_TRUE(startBoard(kGame2, "25", joined(family("btn", 5), family("area", 4))));
    }
    // Drops the picture 5 units right of and below the place's corner, so it overlaps without
    // matching exactly. It has to be a real drag, because the snap happens on release.
    void put(int picture, int place) {
        const stage::Node& target = named("area" + std::to_string(place));
        dragTo(named("btn" + std::to_string(picture)), {target.x() + 5, target.y() + 5});
    }
};

TEST_F(Game2OverlapPlaces, PicturesThreeFourTwoAndOneOnTheirPlacesCheer) {
    put(3, 0);
    put(4, 1);
    put(2, 2);
    put(1, 3);
    EXPECT_EQ(named("btn4").x(), named("area1").x()) << "a picture let go on a place snaps onto it";
    EXPECT_EQ(check(), "cheer");
}

TEST_F(Game2OverlapPlaces, TheOddPictureOnAPlaceOrAPictureOnTheWrongPlaceFails) {
    // Picture 0 belongs to no place. In the first case the four right pictures are all in place,
    // and picture 0 lying on place 3 as well is enough to fail. The other cases leave a place
    // empty or give it a wrong picture.
    const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> cases = {
        {"picture 0 on place 3 as well", {{3, 0}, {4, 1}, {2, 2}, {1, 3}, {0, 3}}},
        {"pictures 2 and 1 swapped", {{3, 0}, {4, 1}, {1, 2}, {2, 3}}},
        {"place 2 empty", {{3, 0}, {4, 1}, {1, 3}}},
        {"picture 0 in place of picture 4", {{3, 0}, {0, 1}, {2, 2}, {1, 3}}},
        {"place 0 (43) empty", {{4, 1}, {2, 2}, {1, 3}}},
        {"the left-over picture on 43, the 43 picture unused", {{0, 0}, {4, 1}, {2, 2}, {1, 3}}},
    };
    for (const auto& [what, moves] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(startBoard(kGame2, "25", joined(family("btn", 5), family("area", 4))));
        for (auto [picture, place] : moves) put(picture, place);
        EXPECT_EQ(check(), "fail");
    }
}

TEST_F(Game2OverlapPlaces, RestartSendsEveryPictureHome) {
    const stage::Point home = pos(named("btn4").shared_from_this());
    put(4, 1);
    put(2, 2);
    put(1, 3);
    dispatchClick(named("btnRestart"));
    EXPECT_EQ(named("btn4").x(), home.x);
    EXPECT_EQ(named("btn4").y(), home.y);
    EXPECT_EQ(check(), "fail");
}

// --- Variant 26: free colouring ---------------------------------------------

class Game2FreeColouring : public RowBoardTest {
protected:
    void SetUp() override {
        RowBoardTest::SetUp();
        ASSERT_TRUE(
            startBoard(kGame2, "26", joined(joined(family("btnC", 4), family("area", 23)), {"mcPen1"})));
    }
    static bool tinted(const stage::Node& node, std::uint32_t rgb) {
        return node.tint() == stage::Tint::tint(rgb);
    }
    bool glows(const std::string& name) { return !named(name).glows().empty(); }
};

TEST_F(Game2FreeColouring, ARegionClickedBeforeAnyColourTurnsRedAndAChosenColourGlowsAndSetsThePen) {
    clickOn(named("area5"));
    EXPECT_TRUE(tinted(named("area5"), 0xFF0000));
    clickOn(named("btnC2"));
    EXPECT_TRUE(glows("btnC2"));
    EXPECT_FALSE(glows("btnC0"));
    // The pen's frame is the colour's number plus one: btnC2 gives frame 3, and the red that
    // restart goes back to gives frame 1.
    EXPECT_EQ(dynamic_cast<stage::Clip&>(named("mcPen1")).frame(), 3);
    clickOn(named("area22"));
    EXPECT_TRUE(tinted(named("area22"), 0xFFFF00));
    clickOn(named("btnC3"));
    EXPECT_FALSE(glows("btnC2"));
    clickOn(named("area5"));
    EXPECT_TRUE(tinted(named("area5"), 0x0000FF));
}

TEST_F(Game2FreeColouring, RestartWhitensEveryRegionAndChoosesRedAsBeforeAnyPress) {
    EXPECT_FALSE(glows("btnC0")) << "nothing glows before a press";
    // A colour other than red is chosen first, so that restart has a glow to remove and a choice
    // to undo. Otherwise the red of area1 at the end would prove nothing.
    clickOn(named("btnC1"));
    clickOn(named("area0"));
    dispatchClick(named("btnRestart"));
    EXPECT_TRUE(tinted(named("area0"), 0xFFFFFF));
    for (const char* btn : {"btnC0", "btnC1", "btnC2", "btnC3"}) EXPECT_FALSE(glows(btn)) << btn;
    EXPECT_EQ(dynamic_cast<stage::Clip&>(named("mcPen1")).frame(), 1);
    clickOn(named("area1"));
    EXPECT_TRUE(tinted(named("area1"), 0xFF0000)) << "red is chosen";
}

TEST_F(Game2FreeColouring, ThePenFollowsThePointerHiddenAndThereIsNoCheck) {
    stage.pointerMove({200, 150});
    stage.tick();
    const stage::Node& pen = named("mcPen1");
    EXPECT_FALSE(pen.visible());
    // Mapping the pen's own origin to the stage gives a point that can be compared with the
    // pointer wherever the pen's parent lies.
    EXPECT_EQ(pen.toStage({0, 0}), (stage::Point{200, 150}));
    EXPECT_EQ(check(), "none");
}

}  // namespace
}  // namespace tally::enginetest
