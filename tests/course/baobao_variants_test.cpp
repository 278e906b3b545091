// The treasure-chest variants with rules of their own, each on a small
// fixture built in code: the right answers cheer, the wrong ones that
// matter fail, and what the restart and the closing animations leave.
#include <gtest/gtest.h>

#include "Vemora/Games/DragSupport.h"
#include "engine/variant_kit.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

namespace G = Vemora::Games;

// The order in each test matters: make() comes first because the parts are added to `ctl`, then
// the parts are built, and start() follows once they are all in place.
class BaobaoTest : public VariantTest {
protected:
    // `tiles` number tiles in a row at the top, `slots` slots in a row below.
    void tilesAndSlots(int tiles, int slots) {
        // Tiles stand 30 apart and are 24 wide, slots stand 90 apart and are 40 wide, so neither
        // overlap among themselves at the start.
        for (int i = 0; i < tiles; ++i) box("btn" + std::to_string(i), 10 + 30 * i, 20, 24, true, ctl.get());
        for (int i = 0; i < slots; ++i)
            box("area" + std::to_string(i), 40 + 90 * i, 300, 40, true, ctl.get());
    }
    // Tile `btn<tile>` laid onto slot `area<slot>`.
    void lay(int tile, int slot) {
        auto area = child("area" + std::to_string(slot));
        // Sets the position directly, with no press or release, so whatever a variant does when a
        // tile is let go does not happen here.
        child("btn" + std::to_string(tile))->setPosition(area->x(), area->y());
    }
    // A clip of `frameCount` playing frames with a text child `txt`.
    stage::ClipPtr animation(const std::string& name, int frameCount) {
        // The position given here is only a default; a test may move the clip afterwards.
        auto mc = clip(frameCount, name);
        auto txt = std::make_shared<stage::TextField>();
        txt->setName("txt");
        mc->addChild(txt);
        mc->setPosition(600, 100);
        ctl->addChild(mc);
        return mc;
    }
};

TEST_F(BaobaoTest, Variant1AcceptsTheAddendsInEitherOrderButNotAWrongSum) {
    make("Codes.baobao", "1");
    tilesAndSlots(20, 6);
    start();
    // Tile numbers 1..5, 10..14 twice: 10 is tile 5 (and 15), 3 is 2, 4 is 13,
    // 13 is 8, 14 is 9.
    struct Case {
        const char* what;
        std::vector<int> tileOnSlot;  // -1: slot left empty
        bool verdict;
    };
    // Slots 0 to 2 hold the first sentence and 3 to 5 the second. The first case reads 10 + 3 = 13
    // and 10 + 4 = 14. The swapped sums read 10 + 3 = 14, and the last case 10 + 4 = 13.
    const Case cases[] = {
        {"as set up", {5, 2, 8, 15, 13, 9}, true},
        {"both sentences turned", {2, 5, 8, 13, 15, 9}, true},
        {"first turned", {2, 5, 8, 15, 13, 9}, true},
        {"second turned", {5, 2, 8, 13, 15, 9}, true},
        {"turned, last sum missing", {2, 5, 8, 13, 15, -1}, false},
        {"the two sums swapped", {5, 2, 9, 15, 13, 8}, false},
        {"an addend of the other sentence", {5, 13, 8, 15, 2, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sends the tiles home. Otherwise tile 9 would still lie on slot 5 from the case before,
        // and the one with the missing sum would pass.
        restart();
        for (size_t s = 0; s < c.tileOnSlot.size(); ++s)
            if (c.tileOnSlot[s] >= 0) lay(c.tileOnSlot[s], static_cast<int>(s));
        EXPECT_EQ(check(), c.verdict);
    }
}

TEST_F(BaobaoTest, Variant5SnapsOntoTheFirstPlaceAndJudgesByOverlap) {
    make("Codes.baobao", "5");
    for (int i = 0; i < 5; ++i) box("btn" + std::to_string(i), 40 + 60 * i, 40, 40, false, ctl.get());
    for (int i = 0; i < 5; ++i) box("area" + std::to_string(i), 40 + 100 * i, 300, 60, false, ctl.get());
    start();
    // Let go inside place 1: it snaps onto it.
    dragTo(*child("btn1"), {child("area1")->x() + 20, child("area1")->y() + 30});
    // Home is still the starting place, 40 + 60 * 1 = 100, though the item has snapped elsewhere;
    // the restart needs it unchanged.
    EXPECT_EQ(G::homeOf(*child("btn1")).x, 100);
    EXPECT_EQ(child("btn1")->x(), child("area1")->x());
    EXPECT_EQ(child("btn1")->y(), child("area1")->y());
    // Let go outside every place: it stays.
    dragTo(*child("btn2"), {500, 150});
    EXPECT_EQ(child("btn2")->x(), 500);

    // Item 1 belongs on place 1, but item 3 belongs on place 0 and item 0 on place 2, so a judge
    // that merely matched equal numbers would fail here.
    const std::vector<int> answers = {3, 1, 2, 0, 4};  // place i holds item answers[i]
    auto layAll = [&] {
        for (int p = 0; p < 5; ++p) {
            auto place = child("area" + std::to_string(p));
            child("btn" + std::to_string(answers[p]))->setPosition(place->x(), place->y());
        }
    };
    layAll();
    log.clear();
    EXPECT_EQ(check(), true);
    EXPECT_EQ(log.front(), "cheer");

    // An offset of 45 and 10 is less than the place's size of 60, so the boxes still overlap. The
    // judge asks for no exact position.
    child("btn4")->setPosition(child("area4")->x() + 45, child("area4")->y() + 10);
    EXPECT_EQ(check(), true) << "near its place, still overlapping";

    layAll();
    // Place 0 now has item 0 instead of item 3, and place 2 has lost its own item.
    child("btn0")->setPosition(child("area0")->x(), child("area0")->y());  // item 0 on place 0 as well
    child("btn3")->setPosition(700, 40);
    EXPECT_EQ(check(), false);

    restart();
    // Home of item 3: 40 + 60 * 3 = 220.
    EXPECT_EQ(child("btn3")->x(), 220);
    EXPECT_EQ(child("btn3")->y(), 40);
}

TEST_F(BaobaoTest, Variant6WantsSevenThenFifteenAndClosesWithTheSlotNumbers) {
    make("Codes.baobao", "6");
    tilesAndSlots(20, 2);
    auto mc0 = animation("mc0", 6), mc1 = animation("mc1", 6);
    start();
    // Tells a hidden text from a shown one, whatever text the hidden field may hold.
    auto shows = [](const stage::ClipPtr& mc) {
        auto txt = mc->childByName("txt");
        return txt->visible() ? G::textOf(*mc) : std::string("(hidden)");
    };
    EXPECT_EQ(shows(mc0), "(hidden)");
    EXPECT_EQ(mc0->frame(), 1);
    EXPECT_FALSE(mc0->playing());

    // Tile i carries the number i + 1, so tile 6 is 7 and tile 13 is 14.
    lay(6, 0);   // 7
    lay(13, 1);  // 14
    EXPECT_EQ(check(), false);
    EXPECT_EQ(mc0->frame(), 1) << "no animation after a wrong answer";
    // Tiles are hidden only by a right answer; btn4 is one of those that go then.
    EXPECT_TRUE(child("btn4")->visible());

    restart();
    lay(14, 0);  // 15
    lay(6, 1);   // 7
    EXPECT_EQ(check(), false) << "8 + 15 = 7 is wrong";

    restart();
    lay(6, 0);   // 7
    lay(14, 1);  // 15
    EXPECT_EQ(check(), true);
    // The closing hides tiles 5, 7, 13 and 15. Two of them, btn4 and btn12, were never laid on a
    // slot, so being hidden does not depend on being used.
    for (const char* tile : {"btn4", "btn6", "btn12", "btn14"}) EXPECT_FALSE(child(tile)->visible()) << tile;
    EXPECT_TRUE(child("btn5")->visible());
    // By the time check() returns, the six frames have run out and the clip has stopped instead of
    // starting over.
    EXPECT_EQ(mc0->frame(), 6) << "rests on its last frame";
    EXPECT_FALSE(mc0->playing());
    EXPECT_EQ(shows(mc0), "7");
    EXPECT_EQ(shows(mc1), "15");

    restart();
    for (const char* tile : {"btn4", "btn6", "btn12", "btn14"}) EXPECT_TRUE(child(tile)->visible()) << tile;
    EXPECT_EQ(mc1->frame(), 1);
    EXPECT_EQ(shows(mc1), "(hidden)");
    // btn14 was laid on slot 1 at x 130 and is back at 430.
    EXPECT_EQ(child("btn14")->x(), 10 + 30 * 14) << "tiles home";
}

TEST_F(BaobaoTest, Variant14FlipsEachSwitchAndShowsThePicturesWhenRight) {
    make("Codes.baobao", "14");
    for (int i = 0; i < 4; ++i) addButton(*ctl, "btn" + std::to_string(i), 2, 40 + 80 * i, 100);
    auto mc0 = addButton(*ctl, "mc0", 2, 40, 300), mc3 = addButton(*ctl, "mc3", 2, 300, 300);
    start();
    // The frame of a switch is its state: 1 is off and 2 is on.
    auto frames = [&] {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(clipAt("btn" + std::to_string(i)).frame());
        return out;
    };
    dispatchClick(*child("btn1"));
    dispatchClick(*child("btn1"));
    EXPECT_EQ(frames(), (std::vector<int>{1, 1, 1, 1})) << "a second click puts it back";

    dispatchClick(*child("btn1"));
    log.clear();
    // One of the two needed switches is on. The wrong answer leaves it so, and the click on btn2
    // below is enough to complete the marking.
    EXPECT_EQ(check(), false);
    EXPECT_EQ(log.front(), "wrong");
    EXPECT_EQ(mc0->frame(), 1);

    dispatchClick(*child("btn2"));
    log.clear();
    EXPECT_EQ(check(), true);
    EXPECT_EQ(log.front(), "right");
    EXPECT_EQ(mc0->frame(), 2);
    EXPECT_EQ(mc3->frame(), 2);

    log.clear();
    restart();
    // Looks through the whole log, as the restart may record other entries before this one.
    EXPECT_NE(std::find(log.begin(), log.end(), "restart"), log.end());
    EXPECT_EQ(frames(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(mc3->frame(), 1);
}

TEST_F(BaobaoTest, Variant15ReadsEachBarFromTheBottomLeavingOutTheBackgroundColour) {
    make("Codes.baobao", "15");
    // Four columns of ten cells: cell 10 * column + r is the one at height r, counted from the
    // bottom of its bar.
    for (int i = 0; i < 40; ++i)
        addButton(*ctl, "btn" + std::to_string(i), 1, 20 * (i / 10), 20 * (i % 10), 18);
    for (int k = 0; k < 6; ++k) addButton(*ctl, "btnC" + std::to_string(k), 2, 400 + 30 * k, 20, 20);
    start();
    // Picks a colour, then clicks `count` cells upwards from `first`. The colour stays chosen
    // between the cells.
    auto paint = [&](int colour, int column, int first, int count) {
        dispatchClick(*child("btnC" + std::to_string(colour)));
        for (int r = first; r < first + count; ++r)
            dispatchClick(*child("btn" + std::to_string(column * 10 + r)));
    };
    // Column 0: six red and two above in the background colour; the others
    // in mixed colours, each from the bottom.
    paint(0, 0, 0, 6);
    // Cells in colour 5 count as empty, so this bar is still six high and not eight.
    paint(5, 0, 6, 2);
    paint(1, 1, 0, 5);
    paint(2, 2, 0, 4);
    paint(3, 2, 4, 3);
    paint(4, 3, 0, 7);
    // The bars must be 6, 5, 7 and 8 high. Column 2 reaches its 7 as four cells of one colour and
    // three of another, so the colour mix does not matter.
    EXPECT_EQ(check(), false) << "column 3 has seven";
    paint(0, 3, 7, 1);
    EXPECT_EQ(check(), true);
    // Leaves column 1 with four painted cells, the highest still at the fifth place: neither the
    // top cell alone nor a gap is let through.
    paint(5, 1, 2, 1);  // a cell inside column 1's bar painted over in the background colour
    EXPECT_EQ(check(), false) << "a gap in the bar";
    paint(1, 1, 2, 1);
    // After the gap is filled, cells 0 to 4 are emptied and 5 to 9 painted. The count is again
    // five, but the bar does not begin at the bottom.
    paint(5, 1, 0, 5);
    paint(1, 1, 5, 5);
    EXPECT_EQ(check(), false) << "five cells of column 1, floating above the axis";
    restart();
    EXPECT_EQ(check(), false) << "nothing painted";
}

TEST_F(BaobaoTest, Variant18TilesTakeTheSlotsTurnAndARightAnswerShowsThePicture) {
    make("Codes.baobao", "18");
    tilesAndSlots(10, 5);
    child("area2")->setRotation(30);
    auto mc = addButton(*ctl, "mc", 2, 600, 400);
    start();
    // These are the numbers on the tiles, counted from 1, so the button index is one less: slot 0
    // wants 7, which is btn6.
    const std::vector<int> answers = {7, 8, 5, 10, 3};
    for (int s = 0; s < 5; ++s) {
        auto tile = child("btn" + std::to_string(answers[static_cast<size_t>(s)] - 1));
        auto slot = child("area" + std::to_string(s));
        // Let go 5 off the slot's position. A real drag is needed here, since lay() would not make
        // the tile take the slot's turn.
        dragTo(*tile, {slot->x() + 5, slot->y() + 5});
    }
    EXPECT_DOUBLE_EQ(child("btn4")->rotation(), 30) << "tile 5 took the turn of slot 2";
    child("btn2")->setPosition(600, 200);  // 3 off its slot
    EXPECT_EQ(check(), false);
    EXPECT_EQ(mc->frame(), 1);
    // Slot 4 wants 3, which is btn2; putting it back is enough, as the other four were left in
    // place by the failed check.
    lay(2, 4);
    EXPECT_EQ(check(), true);
    EXPECT_EQ(mc->frame(), 2);
    restart();
    EXPECT_EQ(mc->frame(), 1);
    EXPECT_DOUBLE_EQ(child("btn4")->rotation(), 0) << "home transform";
}

TEST_F(BaobaoTest, Variant22SlotsShakeAfterAFailAndRestASecondLater) {
    make("Codes.baobao", "22");
    for (int i = 0; i < 6; ++i) box("btn" + std::to_string(i), 10 + 50 * i, 20, 40, true, ctl.get());
    for (int i = 0; i < 6; ++i) {
        auto slot = animation("area" + std::to_string(i), 60);
        // Gives the slot an area of its own besides the text field.
        slot->addChild(square(40));
        slot->setPosition(40 + 90 * i, 300);
    }
    start();
    EXPECT_FALSE(child("area0")->childByName("txt")->visible());
    // Tiles 10, 30, 40, 60, 70, 80; the slots want 60, 40, 30, 80, 10, 70.
    const std::vector<int> right = {3, 2, 1, 5, 0, 4};
    for (int s = 0; s < 6; ++s) lay(right[static_cast<size_t>(s)], s);
    // Tile 1 leaves slot 2 for slot 1, so slot 2 is empty and slot 1 has both 40 and 30 on it.
    lay(1, 1);  // 30 on the slot that wants 40
    EXPECT_EQ(check(), false);
    // After a fail the slots are in the late part of their 60 frames, at 44 or beyond; a second
    // later they rest on frame 1.
    EXPECT_GE(clipAt("area0").frame(), 44);
    stage.advance(1000);
    stage.tick();
    EXPECT_EQ(clipAt("area3").frame(), 1);
    EXPECT_FALSE(clipAt("area3").playing());
    EXPECT_EQ(child("btn1")->x(), child("area1")->x()) << "the tiles stay where they are";

    for (int s = 0; s < 6; ++s) lay(right[static_cast<size_t>(s)], s);
    EXPECT_EQ(check(), true);
    EXPECT_TRUE(clipAt("area5").playing());
    // A right answer hides the tiles and lets the slots play; the restart undoes both.
    EXPECT_FALSE(child("btn0")->visible());
    restart();
    EXPECT_TRUE(child("btn0")->visible());
    EXPECT_EQ(clipAt("area5").frame(), 1);

    // A shake cut short by the restart must not stop the next animation.
    lay(1, 1);
    EXPECT_EQ(check(), false);
    restart();
    for (int s = 0; s < 6; ++s) lay(right[static_cast<size_t>(s)], s);
    EXPECT_EQ(check(), true);
    // Passes the moment when the rest set off by the earlier fail would come due. Had the restart
    // left it pending, it would put the slots back on frame 1 in the middle of the right answer's
    // animation.
    stage.advance(1000);
    stage.tick();
    EXPECT_NE(clipAt("area5").frame(), 1) << "the lit slots keep their animation";
}

TEST_F(BaobaoTest, Variant28AcceptsAnyOfItsFourMarkings) {
    make("Codes.baobao", "28");
    for (int i = 0; i < 6; ++i) addButton(*ctl, "btn" + std::to_string(i), 2, 40 + 60 * i, 100);
    start();
    struct Case {
        std::vector<int> marked;
        bool verdict;
    };
    // The marking must match one of the four sets exactly: {0} is only part of one, {3, 5} joins
    // two, and {0, 2, 3} has one mark too many.
    const Case cases[] = {
        {{0, 2}, true}, {{1, 4}, true}, {{3}, true},     {{5}, true},
        {{}, false},    {{0}, false},   {{3, 5}, false}, {{0, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.marked));
        // Clears the marks of the case before; without it {1, 4} would be judged with 0 and 2
        // still marked.
        restart();
        for (int i : c.marked) dispatchClick(*child("btn" + std::to_string(i)));
        EXPECT_EQ(check(), c.verdict);
    }
}

}  // namespace
}  // namespace tally::enginetest
