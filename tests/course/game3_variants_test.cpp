// The game 3 and game 5 variants with rules of their own, on controllers
// built in code: the right answer cheers, the wrong answers that matter
// fail, restart gives the exercise back.
#include <gtest/gtest.h>

#include "Vemora/CustomEvent.h"
#include "Vemora/Games/DragSupport.h"
#include "engine/variant_kit.h"
#include "stage/Clip.h"

namespace tally::enginetest {
namespace {

// Builds each exercise by hand and plays it: make() names the game and variant, the fixture adds
// the children, and start() follows once they are there. Answers are given by real drags and
// clicks where snapping, copying or selecting is tested, and by putOn() or setPosition() where
// only the verdict matters, since these move a child without any drop. The verdict from check() is
// an optional: true for right, false for wrong, and empty when the variant gives no feedback.
// Several tests check repeatedly on one board, so each step builds on the positions and paint left
// by the one before.
class Game3VariantTest : public VariantTest {
protected:
    void putOn(const std::string& what, const std::string& where) {
        child(what)->setPosition(child(where)->x(), child(where)->y());
    }
};

// Pictures btn0..5 on a row below, places area0..5 on a row above.
class Game3V6Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "6");
        for (int i = 0; i < 6; ++i) {
            box("area" + std::to_string(i), 20 + 120.0 * i, 40, 80, false, ctl.get());
            box("btn" + std::to_string(i), 20 + 120.0 * i, 300, 60, false, ctl.get());
        }
        start();
    }
    void solve() {
        // The entry at index k names the picture that belongs on place k, so place 0 takes btn4
        // and place 5 takes btn3.
        const int pictureOf[] = {4, 0, 2, 1, 5, 3};
        for (int k = 0; k < 6; ++k) putOn("btn" + std::to_string(pictureOf[k]), "area" + std::to_string(k));
    }
};

TEST_F(Game3V6Test, APictureSnapsOntoThePlaceThatHoldsItsPositionElseStays) {
    dragTo(*child("btn4"), {40, 60});  // inside area0
    EXPECT_EQ(pos(child("btn4")), pos(child("area0")));
    dragTo(*child("btn0"), {500, 200});  // on no place
    EXPECT_EQ(pos(child("btn0")), (stage::Point{500, 200}));
    // Overlapping a place is not enough to snap: the position must be inside.
    dragTo(*child("btn2"), {230, 0});
    // area2 starts at (260, 40) and the 60-wide btn2 reaches to (290, 60), so they overlap by 30
    // by 20 while the picture's own corner lies outside the place.
    EXPECT_EQ(pos(child("btn2")), (stage::Point{230, 0}));
    restart();
    EXPECT_EQ(pos(child("btn4")), (stage::Point{500, 300}));
    EXPECT_EQ(pos(child("btn0")), (stage::Point{20, 300}));
}

TEST_F(Game3V6Test, EachPlaceMustOverlapItsOwnPicture) {
    EXPECT_EQ(check(), false);
    solve();
    EXPECT_EQ(check(), true);
    // Beside its place but still overlapping its box: right.
    child("btn4")->setPosition(child("area0")->x() + 50, child("area0")->y() - 30);
    // btn4 now spans x 70 to 130 and y 10 to 70, and area0 spans 20 to 100 and 40 to 120, so they
    // share a 30 by 30 corner. area1 starts at x 140 and is not touched.
    EXPECT_EQ(check(), true);
    // Pictures of places 2 and 3 swapped: wrong.
    solve();
    putOn("btn1", "area2");
    putOn("btn2", "area3");
    EXPECT_EQ(check(), false);
}

// Pictures btn0..3 with four frames, places areaA0, areaA1; tiles num0..3,
// slots area0..3.
class Game3V11Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "11");
        for (int i = 0; i < 4; ++i) {
            auto picture = clip(4, "btn" + std::to_string(i));
            picture->addChild(square(60));
            picture->setPosition(20 + 100.0 * i, 400);
            ctl->addChild(picture);
            box("num" + std::to_string(i), 20 + 100.0 * i, 500, 50, true, ctl.get());
            box("area" + std::to_string(i), 20 + 100.0 * i, 200, 60, true, ctl.get());
        }
        box("areaA0", 500, 40, 80, false, ctl.get());
        box("areaA1", 620, 40, 80, false, ctl.get());
        start();
    }
    void solve() {
        for (int i = 0; i < 4; ++i) putOn("num" + std::to_string(i), "area" + std::to_string(i));
        putOn("btn0", "areaA0");
        putOn("btn1", "areaA1");
    }
};

TEST_F(Game3V11Test, SetUpShowsPicturesAndNumbersAndEachGroupSnapsOntoItsOwnPlaces) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clipAt("btn" + std::to_string(i)).frame(), i + 1);
    EXPECT_EQ(text(child("num0")), "5");
    EXPECT_EQ(text(child("num3")), "14");
    // The point lies inside area0, which is num0's slot in the solution: snapping does not ask
    // whether the tile is the right one, check() does.
    dragTo(*child("num2"), {30, 210});
    EXPECT_EQ(pos(child("num2")), pos(child("area0")));
    // A picture does not snap onto a number slot.
    dragTo(*child("btn3"), {130, 210});
    EXPECT_EQ(pos(child("btn3")), (stage::Point{130, 210}));
    dragTo(*child("btn3"), {510, 50});
    EXPECT_EQ(pos(child("btn3")), pos(child("areaA0")));
    restart();
    EXPECT_EQ(pos(child("num2")), (stage::Point{220, 500}));
    EXPECT_EQ(pos(child("btn3")), (stage::Point{320, 400}));
}

TEST_F(Game3V11Test, NumbersInOrderAndTheTwoRightPicturesCheer) {
    solve();
    EXPECT_EQ(check(), true);
    // A distractor on a place as well: only positions count, still right.
    putOn("btn2", "areaA0");
    EXPECT_EQ(check(), true);
    putOn("num1", "area2");
    putOn("num2", "area1");
    EXPECT_EQ(check(), false);
    // This puts the tiles and pictures 0 and 1 right again but leaves btn2 on areaA0, where it has
    // just been shown not to matter, so the swap below decides the verdict.
    solve();
    putOn("btn0", "areaA1");
    putOn("btn1", "areaA0");
    EXPECT_EQ(check(), false);
}

// Items btn0..9 in their rows, ordered, and btnA0..5 aside.
class Game3V15Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "15");
        for (int i = 0; i < 10; ++i) box("btn" + std::to_string(i), 0, 0, 40, false, ctl.get());
        for (int i = 0; i < 6; ++i) box("btnA" + std::to_string(i), 900, 100.0 * i, 40, false, ctl.get());
        start();
    }
    void sortRows() {
        for (int i = 0; i < 10; ++i)
            child("btn" + std::to_string(i))->setPosition(100 + 80.0 * (i % 5), i < 5 ? 475 : 700);
    }
};

TEST_F(Game3V15Test, RowsAreJudgedAtTheirLimitsAndInOrder) {
    struct Case {
        const char* what;
        int item;
        double x, y;  // negative x: keep the item's x
        bool verdict;
    };
    // The upper row passes at 441 and 509 and fails at 440 and 510; the lower row passes at 660
    // and fails at 659. Order is strict: item 2 stands at 100 + 80 * 2 = 260, so item 3 moved to
    // 260 is a tie and fails.
    const Case cases[] = {
        {"sorted", 0, -1, 475, true},
        {"upper row at 509", 2, -1, 509, true},
        {"upper row at 510", 2, -1, 510, false},
        {"upper row at 441", 2, -1, 441, true},
        {"upper row at 440, off the rails", 2, -1, 440, false},
        {"an addition in order in its home row", 1, -1, 298, false},
        {"lower row at 660", 7, -1, 660, true},
        {"lower row at 659", 7, -1, 659, false},
        {"neighbours at one x", 3, 260, 475, false},
        {"last of the upper row left of the first below", 4, 10, 475, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sortRows();
        auto item = child("btn" + std::to_string(c.item));
        item->setPosition(c.x < 0 ? item->x() : c.x, c.y);
        EXPECT_EQ(check(), c.verdict);
    }
    // The end of one row and the start of the next are not compared.
    sortRows();
    // At 50, btn5 is left of btn4 at 420, which would break one order running through all ten
    // items. It is also left of btn6 at 180, so its own row stays in order.
    child("btn5")->setX(50);
    EXPECT_EQ(check(), true);
    child("btnA0")->setPosition(0, 0);
    EXPECT_EQ(check(), true) << "the free items are not judged";
}

TEST_F(Game3V15Test, APressedItemComesToTheTopAndRestartSendsEveryItemHome) {
    dragTo(*child("btnA2"), {300, 300});
    EXPECT_EQ(items().back(), child("btnA2"));
    sortRows();
    restart();
    EXPECT_EQ(pos(child("btnA2")), (stage::Point{900, 200}));
    EXPECT_EQ(pos(child("btn9")), (stage::Point{0, 0}));
}

class Game3V17Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "17");
        // Animations of 6 frames, resting on frame 1 until clicked.
        for (int i = 0; i < 3; ++i) {
            auto mc = std::make_shared<stage::Clip>(frames(6));
            mc->setName("mc" + std::to_string(i));
            ctl->addChild(mc);
        }
        box("btnNext", 900, 700, 40, false, ctl.get());
        start();
        // This comes after start(), so whatever frame the clips are on by then, each test begins
        // with all three on frame 1, the frame that counts as not started.
        for (int i = 0; i < 3; ++i) clipAt("mc" + std::to_string(i)).showFrame(1);
    }
};

TEST_F(Game3V17Test, RightWhenAllThreeAnimationsHaveLeftTheirFirstFrame) {
    dispatchClick(*child("mc0"));
    EXPECT_EQ(clipAt("mc0").frame(), 2);
    EXPECT_TRUE(clipAt("mc0").playing());
    dispatchClick(*child("mc1"));
    EXPECT_EQ(check(), false);
    dispatchClick(*child("mc2"));
    // Putting the clips on frame 5 by hand makes the verdict rest on a known frame and not on how
    // far an animation has played.
    for (auto* name : {"mc0", "mc1", "mc2"}) clipAt(name).showFrame(5);
    EXPECT_EQ(check(), true);
    // An animation back on frame 1 counts as not started.
    clipAt("mc2").showFrame(1);
    EXPECT_EQ(check(), false);
    clipAt("mc2").showFrame(5);
    restart();
    for (auto* name : {"mc0", "mc1", "mc2"}) {
        EXPECT_EQ(clipAt(name).frame(), 1);
        EXPECT_FALSE(clipAt(name).playing());
    }
    EXPECT_EQ(check(), false);
}

TEST_F(Game3V17Test, TheNextButtonIsNotWired) {
    // The size is taken before the click, so the test can show that the press asks for no load and
    // leaves no line in the log either.
    const size_t before = log.size();
    int loads = 0;
    ctl->listen(Vemora::CustomEvent::LoadSwf, [&](stage::Event&) { ++loads; });
    dispatchClick(*child("btnNext"));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(log.size(), before);
}

// Cells btn0..17 in three columns of six, palette btnC0..3, tiles btnA0..2
// (4, 5, 6) and slots area0..2.
class Game3V26Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "26");
        // Cells count from the bottom up, six to a column: cell 8 is column 1, row 2, at x 160 and
        // y 400 - 80 = 320.
        for (int cell = 0; cell < 18; ++cell)
            box("btn" + std::to_string(cell), 100 + 60.0 * (cell / 6), 400 - 40.0 * (cell % 6), 36, false,
                ctl.get());
        for (int c = 0; c < 4; ++c) box("btnC" + std::to_string(c), 500, 60.0 * c, 40, false, ctl.get());
        for (int i = 0; i < 3; ++i) {
            box("btnA" + std::to_string(i), 300 + 60.0 * i, 600, 40, true, ctl.get());
            box("area" + std::to_string(i), 100 + 60.0 * i, 480, 50, true, ctl.get());
        }
        start();
    }
    void paint(int colour, std::initializer_list<int> cells) {
        dispatchClick(*child("btnC" + std::to_string(colour)));
        for (int cell : cells) dispatchClick(*child("btn" + std::to_string(cell)));
    }
    // Colour k fills column k from the bottom, with six, four and five cells; fillSlots() has to
    // name the same counts in the same order.
    void paintChart() {
        paint(0, {0, 1, 2, 3, 4, 5});
        paint(1, {6, 7, 8, 9});
        paint(2, {12, 13, 14, 15, 16});
    }
    // Tiles 6, 4, 5 onto slots 0, 1, 2.
    void fillSlots() {
        // The tiles read 4, 5, 6 from btnA0 on, so the six for column 0 is btnA2, the four for
        // column 1 is btnA0 and the five for column 2 is btnA1.
        putOn("btnA2", "area0");
        putOn("btnA0", "area1");
        putOn("btnA1", "area2");
    }
};

TEST_F(Game3V26Test, EachColumnInItsColourToItsCountThenTheCounts) {
    paintChart();
    fillSlots();
    EXPECT_EQ(check(), true);
    // A white cell counts as unpainted.
    paint(3, {10});
    EXPECT_EQ(check(), true);
    // One more blue cell in column 1: five, not four.
    paint(1, {11});
    EXPECT_EQ(check(), false);
    restart();
    EXPECT_EQ(text(child("area0")), "") << "restart clears what the check wrote";
    EXPECT_EQ(pos(child("btnA2")), (stage::Point{420, 600}));
    paintChart();
    EXPECT_EQ(check(), false) << "the slots are empty";
}

TEST_F(Game3V26Test, AWrongColourFailsWhateverTheCounts) {
    paintChart();
    fillSlots();
    paint(1, {5});  // column 0 keeps five yellow cells and gets one blue
    EXPECT_EQ(check(), false);
    // Painting cell 5 yellow again makes the chart right once more, so the tiles 4 and 6 on each
    // other's slots are the sole cause of the second failure.
    paint(0, {5});
    putOn("btnA0", "area0");
    putOn("btnA2", "area1");
    EXPECT_EQ(check(), false) << "the counts swapped on the slots";
}

class Game3V28Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game3", "28");
        for (int k = 0; k < 4; ++k)
            box("area" + std::to_string(k), 100 + 150.0 * k, 100, 120, false, ctl.get());
        auto host = clip(1, "host");
        ctl->addChild(host);
        box("btn0", 40, 500, 40, false, ctl.get());
        start();
    }
    // A copy dragged from the source to (x, y) on the stage.
    void copyTo(double x, double y) {
        // The press on btn0 is what brings a copy into being, so the whole drag goes through the
        // stage's pointer. putOn() would move the source itself and make no copy.
        pointAt(*child("btn0"));
        stage.pointerDown();
        stage.pointerMove({x, y});
        stage.pointerUp();
    }
};

TEST_F(Game3V28Test, RightWithTwoCopiesOnEachOfTheFourPlates) {
    auto twoOn = [this](int plate) {
        // Plate p starts at x 100 + 150 * p and is 120 wide, so its copies land 20 and 70 units
        // in. On plate 3 that is 570 and 620, within 550 to 670.
        copyTo(120 + 150.0 * plate, 150);
        copyTo(170 + 150.0 * plate, 150);
    };
    for (int plate = 0; plate < 3; ++plate) twoOn(plate);
    copyTo(700, 600);  // on the table: no plate
    EXPECT_EQ(check(), false);
    twoOn(3);
    EXPECT_EQ(check(), true);
    copyTo(130, 180);
    EXPECT_EQ(check(), false) << "three on the first plate";
    restart();
    EXPECT_EQ(check(), false) << "copies made before the restart are gone";
    // x runs from 110 to 194, within the first plate's 100 to 220. Eight is the right total, so
    // this fails only if the copies are counted plate by plate.
    for (int i = 0; i < 8; ++i) copyTo(110 + 12.0 * i, 150);
    EXPECT_EQ(check(), false) << "eight apples, all on one plate";
    restart();
    for (int plate = 0; plate < 4; ++plate) twoOn(plate);
    copyTo(700, 600);
    EXPECT_EQ(check(), true) << "an apple left on the table beside four twos";
}

TEST_F(Game3VariantTest, FreePlayRowsGiveNoFeedbackAndKeepTheCheckButton) {
    for (auto [variant, count] : {std::pair{"14", 7}, std::pair{"24", 8}}) {
        SCOPED_TRACE(variant);
        make("Codes.game3", variant);
        for (int i = 0; i < count; ++i) {
            auto c = clip(2, "btn" + std::to_string(i));
            ctl->addChild(c);
        }
        start();
        // A clip of the row is pressed first in this variant, so the lack of feedback is also
        // tested after some play.
        if (std::string(variant) == "24") dispatchClick(*child("btn3"));
        // An empty optional equals neither true nor false, so a cheer and a fail would both break
        // this expectation.
        EXPECT_EQ(check(), std::nullopt);
        EXPECT_TRUE(child("btnCheck")->takesPointer());
        // The loop makes another controller within the same test, so this one is taken off the
        // stage before the next is built.
        stage.removeChild(ctl.get());
    }
}

class Game5V1Test : public Game3VariantTest {
protected:
    void SetUp() override {
        Game3VariantTest::SetUp();
        make("Codes.game5", "1");
        for (int i = 0; i < 6; ++i) {
            auto card = clip(2, "btn" + std::to_string(i));
            card->addChild(square(60));
            ctl->addChild(card);
        }
        for (int p = 0; p < 3; ++p) box("mc" + std::to_string(p), 0, 0, 20, false, ctl.get());
        start();
    }
    // Expects no card to be selected beforehand: the first click selects a, and the second is
    // judged against it. The order within a pair does not matter, as pick(3, 2) and pick(0, 1)
    // both match.
    void pick(int a, int b) {
        dispatchClick(*child("btn" + std::to_string(a)));
        dispatchClick(*child("btn" + std::to_string(b)));
    }
    bool shown(int pair) { return child("mc" + std::to_string(pair))->visible(); }
};

TEST_F(Game5V1Test, OnlyTheThreeFixedPairsMatch) {
    EXPECT_FALSE(shown(0) || shown(1) || shown(2));
    pick(3, 2);
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(logged("1") && logged("right"));
    EXPECT_FALSE(child("btn2")->takesPointer());
    EXPECT_FALSE(child("btn3")->takesPointer());
    EXPECT_EQ(clipAt("btn3").frame(), 1);

    pick(1, 4);
    EXPECT_TRUE(logged("wrong"));
    EXPECT_FALSE(shown(0) || shown(2));
    EXPECT_EQ(clipAt("btn1").frame(), 1);
    EXPECT_EQ(clipAt("btn4").frame(), 1);

    // The selected card clicked again is deselected; a next click selects anew.
    dispatchClick(*child("btn0"));
    EXPECT_EQ(clipAt("btn0").frame(), 2);
    dispatchClick(*child("btn0"));
    EXPECT_EQ(clipAt("btn0").frame(), 1);
    // Were card 0 still selected, the first of these clicks would deselect it and card 1 would end
    // up selected alone, with mark 0 still hidden.
    pick(0, 1);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(check(), false) << "two pairs of three";
    pick(5, 4);
    EXPECT_EQ(check(), true);
}

TEST_F(Game5V1Test, RestartHidesTheMarksWakesTheCardsAndDropsTheSelection) {
    pick(0, 1);
    dispatchClick(*child("btn2"));
    restart();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(child("btn0")->takesPointer());
    EXPECT_EQ(clipAt("btn2").frame(), 1) << "no card looks selected after a restart";
    // Nothing is selected after the restart: a click on card 3 selects it.
    dispatchClick(*child("btn3"));
    EXPECT_EQ(clipAt("btn3").frame(), 2);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(check(), false);
}

}  // namespace
}  // namespace tally::enginetest
