// Game 1's variants with rules of their own, on small fixtures: squares for
// tiles, cards, places and hands, clips of a few frames for switches, marks
// and pins. Each test solves its variant right, then makes the wrong moves
// that matter.
#include <gmock/gmock.h>

#include "Vemora/Games/DragSupport.h"
#include "engine/variant_kit.h"

namespace tally::enginetest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Shared by the variant fixtures below. Their rows of children hang directly on the controller
// `ctl`, so a helper that adds children can only be used once `make` has created it.
class Game1Variants : public VariantTest {
protected:
    // Drags `what` so that its registration point lands 5 px inside `onto`.
    void dropOn(const std::string& what, const std::string& onto) {
        // The target's position is read at the moment of the drop, so a place that an earlier drag
        // has moved is still hit.
        dragTo(*child(what), {child(onto)->x() + 5, child(onto)->y() + 5});
    }
    // Child i stands at x + step * i, and the tests rely on this when they name home positions:
    // with x = 20 and step = 50, `btnA4` is at 220.
    void family(const std::string& prefix, int count, double x, double y, double step, double size = 40,
                bool withText = true) {
        for (int i = 0; i < count; ++i)
            box(prefix + std::to_string(i), x + step * i, y, size, withText, ctl.get());
    }
    // Like `family`, but each child has `frames` frames, so that a test can read its state from
    // the frame it shows.
    void switches(const std::string& prefix, int count, int frames, double x, double y, double step = 50) {
        for (int i = 0; i < count; ++i) addButton(*ctl, prefix + std::to_string(i), frames, x + step * i, y);
    }
    std::string textAt(const std::string& name) { return text(child(name)); }
};

// --- Every own-rule variant on a board without its children ---

// Bad content never breaks a session: each missing child is one debug-log
// line at the start, and the check fails instead of crashing or cheering.
TEST_F(Game1Variants, ABoardWithoutItsChildrenFailsTheCheck) {
    for (const char* variant : {"1", "5", "13", "17", "19", "25", "27"}) {
        SCOPED_TRACE(std::string("variant ") + variant);
        // The log is emptied for each variant, otherwise a "no child" line from the variant before
        // would satisfy the expectation below.
        log.clear();
        // The controller of the previous round has to leave the root before the next is made, so
        // that only one board is on it. The guard covers a round that starts with no controller
        // yet.
        if (ctl) root->removeChild(ctl.get());
        make("Codes.game1", variant);
        start();
        EXPECT_THAT(log, Contains(::testing::HasSubstr("no child"))) << "the missing children are named";
        // A restart comes before the check because it too has to get through without the children.
        restart();
        EXPECT_EQ(check(), false);
    }
}

// --- Variant 1: mark three pictures and make a sum of 19 ---

class Game1V1 : public Game1Variants {
protected:
    // The order matters in this fixture and the ones after it: the controller first, then its
    // children, then `start`, which looks the children up and logs the ones it misses.
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "1");
        switches("btn", 5, 2, 20, 20);
        family("btnA", 6, 20, 100, 50);  // 1, 3, 5, 9, 11, 19
        family("area", 4, 20, 300, 60);
        start();
    }
    // Tiles by number onto the slots in order (0: leave the slot empty).
    void fill(const std::vector<int>& numbers) {
        // The place in this list is the tile's index: 11 is found at 4 and so means `btnA4`. A
        // number that isn't listed, such as 0, finds nothing and drops nothing.
        const std::vector<int> tiles = {1, 3, 5, 9, 11, 19};
        for (std::size_t s = 0; s < numbers.size(); ++s) {
            auto t = std::find(tiles.begin(), tiles.end(), numbers[s]);
            if (t != tiles.end())
                dropOn("btnA" + std::to_string(t - tiles.begin()), "area" + std::to_string(s));
        }
    }
    void mark(const std::vector<int>& which) {
        for (int i : which) click("btn" + std::to_string(i));
    }
};

TEST_F(Game1V1, TheSumOf19FromTheMarkedPicturesCheers) {
    EXPECT_EQ(textAt("btnA5"), "19");
    // The addends go into the first three slots and the total into the last: 11 + 5 + 3 = 19.
    fill({11, 5, 3, 19});
    // The drop itself ends 5 px off the slot's own position, so equal positions can only come from
    // a snap.
    EXPECT_EQ(pos(child("btnA4")), pos(child("area0"))) << "a tile snaps onto its slot";
    mark({0, 1, 2});
    EXPECT_EQ(check(), true);
    EXPECT_THAT(linesSinceClick(), Contains("19"));
}

// One failing board for the table test: the tiles by number, the pictures to click, and the sum
// that the check is expected to log.
struct SumCase {
    const char* what;
    std::vector<int> slots;
    std::vector<int> marked;
    const char* sumLine;  // null: the check stops before adding
};

TEST_F(Game1V1, WrongSumsMarksOrTotalFail) {
    // Each row breaks one condition and keeps the others right. In the first, 9 + 11 with an empty
    // third slot gives 20, although the marks and the 19 in the last slot are correct. In the
    // last, 3 + 5 + 11 would be 19, but the empty total slot ends the check before it adds.
    const SumCase cases[] = {
        {"9 and 11 make 20", {9, 11, 0, 19}, {0, 1, 2}, "20"},
        {"the right sum with btn3 marked too", {3, 5, 11, 19}, {0, 1, 2, 3}, "19"},
        {"one picture left unmarked", {3, 5, 11, 19}, {0, 1}, "19"},
        {"no 19 in the last slot", {3, 5, 11, 0}, {0, 1, 2}, nullptr},
    };
    for (const SumCase& c : cases) {
        restart();
        // The marks are put back to frame 1 by hand, so that the clicks of one row can't carry
        // over into the next, whatever the restart does with them.
        for (int i = 0; i < 5; ++i) clipAt("btn" + std::to_string(i)).showFrame(1);
        fill(c.slots);
        mark(c.marked);
        EXPECT_EQ(check(), false) << c.what;
        if (c.sumLine) {
            EXPECT_THAT(linesSinceClick(), Contains(c.sumLine)) << c.what;
        }
    }
}

TEST_F(Game1V1, SlotsKeepWhatTheLastCheckReadThroughARestart) {
    fill({11, 5, 3, 19});
    // The result doesn't matter here. This check makes the slots take up the numbers that the
    // restart must then leave standing.
    check();
    restart();
    EXPECT_EQ(pos(child("btnA4")), (stage::Point{220, 100})) << "tiles go home";
    EXPECT_EQ(clipAt("btn0").frame(), 1);
    EXPECT_EQ(textAt("area0"), "11");
    EXPECT_EQ(textAt("area3"), "19");
    // The tiles are at home by now, so this check finds the slots empty and clears the texts that
    // outlived the restart.
    check();
    EXPECT_EQ(textAt("area0"), "") << "the next check reads the slots again";
}

// --- Variant 5: time cards onto two slots and two clocks to set ---

class Game1V5 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "5");
        family("btn", 4, 20, 100, 50);  // 9:30, 8:30, 12:30, 4:30
        family("area", 2, 300, 100, 60);
        for (int k = 0; k < 2; ++k) {
            // Each clock is a clip with two hands of its own, `btn0` for the hour and `btn1` for
            // the minute. They share their names with two of the cards, but have the clock as
            // their parent.
            auto face = clip(1, "c" + std::to_string(k));
            face->setPosition(400 + 150 * k, 300);
            addButton(*face, "btn0", 1, 0, 0, 30);
            addButton(*face, "btn1", 1, 60, 0, 30);
            ctl->addChild(face);
        }
        start();
    }
    // Goes through the clock clip, because asking the controller for `btn0` would give the card of
    // that name.
    stage::NodePtr hand(int clock, int which) {
        return child("c" + std::to_string(clock))->childByName("btn" + std::to_string(which));
    }
    // Writes the rotations directly, without a press, so no snapping changes the angles that a
    // test wants checked.
    void setHands(double h0, double m0, double h1, double m1) {
        hand(0, 0)->setRotation(h0);
        hand(0, 1)->setRotation(m0);
        hand(1, 0)->setRotation(h1);
        hand(1, 1)->setRotation(m1);
    }
};

TEST_F(Game1V5, CardsWriteTheirTimeAndGoHome) {
    dropOn("btn2", "area1");
    EXPECT_EQ(textAt("area1"), "12:30");
    EXPECT_EQ(pos(child("btn2")), (stage::Point{120, 100}));
    dragTo(*child("btn1"), {700, 50});
    EXPECT_EQ(pos(child("btn1")), (stage::Point{70, 100})) << "let go outside both slots";
    EXPECT_EQ(textAt("area0"), "");
    EXPECT_EQ(textAt("area1"), "12:30");
}

// An hour hand moves 30 degrees an hour, so half past one is 1.5 * 30 = 45, and half past six is
// 195, written as -165. The angle is set first, and the click then gives the hand the press and
// release that trigger the snap.
TEST_F(Game1V5, HourHandsSnapOnlyWithinTheirRange) {
    hand(0, 0)->setRotation(40);
    clickOn(*hand(0, 0));
    EXPECT_DOUBLE_EQ(hand(0, 0)->rotation(), 45) << "half past one";
    hand(0, 0)->setRotation(66);
    clickOn(*hand(0, 0));
    EXPECT_DOUBLE_EQ(hand(0, 0)->rotation(), 66);
    hand(1, 0)->setRotation(-175);
    clickOn(*hand(1, 0));
    EXPECT_DOUBLE_EQ(hand(1, 0)->rotation(), -165) << "half past six";
    // 40 is the angle from which this clock's hour hand snapped above, so staying there shows that
    // the minute hand is treated differently.
    hand(0, 1)->setRotation(40);
    clickOn(*hand(0, 1));
    EXPECT_DOUBLE_EQ(hand(0, 1)->rotation(), 40) << "minute hands never snap";
}

TEST_F(Game1V5, TheCheckReadsCardsThenEveryHand) {
    dropOn("btn0", "area0");
    dropOn("btn2", "area1");
    struct Hands {
        double h0, m0, h1, m1;
        bool right;
    };
    // The rows probe both sides of the limits. Minute hands pass at 175 and -175, five degrees
    // either side of 180 across the change of sign, and fail at 174 and -174. The hour hands pass
    // at exactly 45 and -165, but fail one degree before, at 44 and -166. The cards stay written
    // through all rows, so only the hands decide.
    const Hands cases[] = {
        {50, 180, -160, 180, true},  {45, 175, -165, -175, true},  {55, -175, -155, 175, true},
        {50, 174, -160, 180, false}, {50, 180, -160, -174, false}, {66, 180, -160, 180, false},
        {44, 180, -160, 180, false}, {50, 180, -166, 180, false},  {50, 0, -160, 180, false},
    };
    for (const Hands& h : cases) {
        setHands(h.h0, h.m0, h.h1, h.m1);
        EXPECT_EQ(check(), h.right) << h.h0 << " " << h.m0 << " " << h.h1 << " " << h.m1;
    }
    setHands(50, 180, -160, 180);
    check();
    // `ElementsAre` fixes the number and order of the lines: clock by clock, hour before minute,
    // with the angle as set, then one closing line whose text is left open.
    EXPECT_THAT(linesSinceClick(), ElementsAre("c01 50", "c02 180", "c11 -160", "c12 180", ::testing::_));
}

TEST_F(Game1V5, SwappedCardsFailBeforeTheHandsAreRead) {
    // The hands are set right, so the swapped cards alone can make this check fail.
    setHands(50, 180, -160, 180);
    dropOn("btn2", "area0");
    dropOn("btn0", "area1");
    EXPECT_EQ(check(), false);
    EXPECT_THAT(linesSinceClick(), Not(Contains("c01 50")));
    restart();
    EXPECT_EQ(textAt("area0"), "");
    EXPECT_DOUBLE_EQ(hand(1, 0)->rotation(), 0);
}

// --- Variant 13: five pieces onto five movable places ---

class Game1V13 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "13");
        family("btn", 5, 20, 20, 50, 40, false);
        family("area", 5, 20, 300, 90, 60, false);
        start();
    }
};

TEST_F(Game1V13, EachPieceOnItsOwnPlaceCheersEvenAfterThePlaceMoved) {
    // The place is moved before any piece is dropped, so the check has to compare with where it
    // lies now, not where it started.
    dragTo(*child("area2"), {300, 450});
    EXPECT_EQ(pos(child("area2")), (stage::Point{300, 450})) << "places move too";
    for (int i = 0; i < 5; ++i) dropOn("btn" + std::to_string(i), "area" + std::to_string(i));
    EXPECT_EQ(items().back(), child("btn4")) << "a piece let go comes to the top";
    EXPECT_EQ(check(), true);
}

TEST_F(Game1V13, JudgesWhatLiesTogetherWhenChecked) {
    EXPECT_EQ(check(), false) << "an untouched board fails, not silence";
    EXPECT_THAT(linesSinceClick(), Contains("game1 13: btn0 is not on area0"));
    for (int i = 1; i < 5; ++i) dropOn("btn" + std::to_string(i), "area" + std::to_string(i));
    // `btn0` now shares `area1` with the right piece `btn1`. Lying on some place isn't enough, it
    // must be its own.
    dropOn("btn0", "area1");
    EXPECT_EQ(check(), false);
    EXPECT_THAT(linesSinceClick(), Contains("game1 13: btn0 is not on area0"));
    dropOn("btn0", "area0");
    EXPECT_EQ(check(), true);
    dragTo(*child("area3"), {700, 500});
    EXPECT_EQ(check(), false) << "an equation card dragged away from its answer after a right round";
    // Each equation card brought onto its answer card instead.
    restart();
    // The drags are reversed: each piece is parked in free space first, then its place is brought
    // to within 5 px of it. The check must accept the pair whichever of the two moved last.
    for (int i = 0; i < 5; ++i) {
        stage::Node& piece = *child("btn" + std::to_string(i));
        dragTo(piece, {600 + 60.0 * i, 100});
        dragTo(*child("area" + std::to_string(i)), {piece.x() + 5, piece.y() + 5});
    }
    EXPECT_EQ(check(), true);
    restart();
    EXPECT_EQ(pos(child("btn0")), (stage::Point{20, 20}));
    EXPECT_EQ(check(), false);
}

// --- Variant 17: twelve items into four areas, three each ---

class Game1V17 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "17");
        family("btn", 12, 20, 20, 30, 20, false);
        family("area", 4, 20, 200, 150, 100, false);
        start();
    }
    // Items are dealt in order and the count runs on from area to area: {4, 2, 3, 3} puts items 0
    // to 3 into `area0` and 4 and 5 into `area1`. Drops are 25 px apart, so a fourth item lands at
    // 10 + 75 = 85, still within the 100 px area. Items beyond the total aren't touched.
    void share(const std::vector<int>& counts) {
        int item = 0;
        for (std::size_t a = 0; a < counts.size(); ++a)
            for (int k = 0; k < counts[a]; ++k, ++item)
                dragTo(*child("btn" + std::to_string(item)),
                       {child("area" + std::to_string(a))->x() + 10 + 25 * k,
                        child("area" + std::to_string(a))->y() + 10});
    }
};

TEST_F(Game1V17, ThreeInEachAreaCheersOtherSharesFail) {
    struct Share {
        std::vector<int> counts;
        bool right;
        const char* logged;
    };
    const Share cases[] = {
        {{3, 3, 3, 3}, true, nullptr},
        {{4, 2, 3, 3}, false, "4"},  // twelve in all, but not three each
        {{3, 3, 3, 2}, false, "2"},  // one item left outside
    };
    for (const Share& s : cases) {
        // Each share starts from a cleared board, since an item left over from the row before
        // would be counted again.
        restart();
        share(s.counts);
        EXPECT_EQ(check(), s.right) << ::testing::PrintToString(s.counts);
        if (s.logged) {
            EXPECT_THAT(linesSinceClick(), Contains(s.logged));
        }
    }
    restart();
    EXPECT_EQ(pos(child("btn11")), (stage::Point{350, 20}));
}

// --- Variant 19: stamp four pictures and strike two marks ---

class Game1V19 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "19");
        switches("btn", 6, 7, 20, 20);
        switches("areaF", 4, 7, 20, 150, 60);
        switches("area", 6, 2, 20, 300, 60);
        box("btnR", 600, 20, 30, false, ctl.get());
        start();
    }
    // Cards 1 and 5 stay unused, which leaves them free as wrong stamps. The striker can be
    // dropped twice because it goes home after each strike.
    void solve() {
        // The first element names the type `std::pair`, from which the list's type is deduced; the
        // bare braces after it couldn't be deduced alone.
        for (auto [card, field] : {std::pair{0, 0}, {2, 1}, {3, 2}, {4, 3}})
            dropOn("btn" + std::to_string(card), "areaF" + std::to_string(field));
        dropOn("btnR", "area1");
        dropOn("btnR", "area5");
    }
};

TEST_F(Game1V19, StampsAndStrikesCheer) {
    EXPECT_EQ(clipAt("btn3").frame(), 4) << "card i shows picture i + 1";
    EXPECT_EQ(clipAt("areaF0").frame(), 7) << "fields start blank, on their last frame";
    EXPECT_EQ(clipAt("area0").frame(), 2);
    // Field 0 gets a wrong picture first, card 5 on frame 6, so that `solve` has something to
    // replace with card 0 on frame 1.
    dropOn("btn5", "areaF0");
    EXPECT_EQ(clipAt("areaF0").frame(), 6);
    EXPECT_EQ(pos(child("btn5")), (stage::Point{270, 20})) << "the card goes home";
    solve();
    EXPECT_EQ(clipAt("areaF0").frame(), 1) << "a second stamp replaces the first";
    EXPECT_EQ(clipAt("area1").frame(), 1);
    EXPECT_EQ(pos(child("btnR")), (stage::Point{600, 20}));
    EXPECT_EQ(check(), true);
    EXPECT_THAT(linesSinceClick(), Contains("cheer"));
}

TEST_F(Game1V19, AWrongStrikeOrStampFails) {
    solve();
    dragTo(*child("btnR"), {700, 500});
    EXPECT_EQ(check(), true) << "the striker let go outside every mark changes nothing";
    // The two right marks are still struck here, so one strike too many is enough to fail.
    dropOn("btnR", "area2");
    EXPECT_EQ(check(), false);
    restart();
    EXPECT_EQ(clipAt("area2").frame(), 2);
    EXPECT_EQ(clipAt("areaF1").frame(), 7);
    solve();
    // Card 1 replaces the right stamp of card 2 on this field, while the other stamps and both
    // strikes stay correct.
    dropOn("btn1", "areaF1");
    EXPECT_EQ(check(), false);
}

// --- Variant 25: number cards onto the clock face and two pins to colour ---

class Game1V25 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "25");
        family("btn", 12, 20, 20, 45);  // 1 .. 12
        family("area", 4, 20, 200, 60);
        switches("pin", 2, 5, 20, 400);
        switches("color", 4, 2, 300, 400);
        start();
    }
    void solve() {
        // Card i carries the number i + 1, so the gaps receive 2, 4, 8 and 11.
        for (auto [card, gap] : {std::pair{1, 0}, {3, 1}, {7, 2}, {10, 3}})
            dropOn("btn" + std::to_string(card), "area" + std::to_string(gap));
        // `pin0` is clicked before any colour is chosen and so takes colour 0, the one selected at
        // the start. A pin in colour c shows frame c + 2, and frame 1 is the uncoloured pin:
        // `pin0` ends on 2 and `pin1`, after `color2`, on 4.
        click("pin0");
        click("color2");
        click("pin1");
    }
};

TEST_F(Game1V25, GapsAndColouredPinsCheer) {
    EXPECT_EQ(clipAt("color0").frame(), 2);
    solve();
    EXPECT_EQ(pos(child("btn7")), (stage::Point{335, 20}));
    EXPECT_EQ(clipAt("pin0").frame(), 2);
    EXPECT_EQ(clipAt("pin1").frame(), 4);
    EXPECT_EQ(clipAt("color0").frame(), 1);
    EXPECT_EQ(clipAt("color2").frame(), 2);
    EXPECT_EQ(check(), true);
    EXPECT_THAT(linesSinceClick(), Contains("cheer"));
}

TEST_F(Game1V25, OneCardFillsSeveralGapsAndThePinShowsItsLastColour) {
    solve();
    // The card has already filled `area0` and is used a second time. It overwrites the 4 in
    // `area1` and leaves the 2 in `area0` alone.
    dropOn("btn1", "area1");
    EXPECT_EQ(textAt("area0"), "2");
    EXPECT_EQ(textAt("area1"), "2");
    EXPECT_EQ(check(), false);
    // The 4 is put back first, so that the next failing check can only be due to the colour of
    // `pin1`.
    dropOn("btn3", "area1");
    click("color1");
    click("pin1");
    EXPECT_EQ(clipAt("pin1").frame(), 3);
    EXPECT_EQ(check(), false);
    click("color2");
    click("pin1");
    EXPECT_EQ(check(), true);
    restart();
    EXPECT_EQ(textAt("area0"), "");
    EXPECT_EQ(clipAt("pin1").frame(), 1);
    EXPECT_EQ(clipAt("color0").frame(), 2);
    // Colour 2 was the last one chosen before the restart. Frame 2 on the pin, not 4, shows that
    // the choice itself was reset and not just the frames of the colour buttons.
    click("pin0");
    EXPECT_EQ(clipAt("pin0").frame(), 2) << "colour 0 chosen again";
}

// --- Variant 27: seven pieces onto their own places ---

class Game1V27 : public Game1Variants {
protected:
    void SetUp() override {
        Game1Variants::SetUp();
        make("Codes.game1", "27");
        // Each piece has eight frames and, once started, piece i shows frame i + 2, from 2 for the
        // first to 8 for the last.
        switches("btn", 7, 8, 20, 20);
        family("area", 7, 20, 300, 90, 60, false);
        start();
    }
};

TEST_F(Game1V27, PiecesSnapOnlyOntoTheirOwnPlace) {
    EXPECT_EQ(clipAt("btn0").frame(), 2);
    EXPECT_EQ(clipAt("btn6").frame(), 8);
    const stage::Point home = pos(child("btn0"));
    dropOn("btn0", "area1");
    EXPECT_EQ(pos(child("btn0")), home) << "only a right piece stays in a box";
    EXPECT_EQ(items().back(), child("btn0")) << "a pressed piece comes to the top";
    dropOn("btn1", "area1");
    // `area1` is held by its right piece now, so `btn0` is turned away again, this time from an
    // occupied place.
    dropOn("btn0", "area1");
    EXPECT_EQ(pos(child("btn1")), pos(child("area1"))) << "nothing is stacked on a right piece";
    EXPECT_EQ(pos(child("btn0")), home);
    // Every piece except `btn0` is now in place, so the failing check below hangs on that single
    // one.
    for (int i = 2; i < 7; ++i) dropOn("btn" + std::to_string(i), "area" + std::to_string(i));
    EXPECT_EQ(pos(child("btn3")), pos(child("area3"))) << "its own place takes it";
    EXPECT_EQ(check(), false);
    EXPECT_THAT(linesSinceClick(), Contains("wrong"));
    // Pieces 2 to 6 aren't dropped again, so the cheer also shows that they kept their places
    // through the failed check.
    dropOn("btn0", "area0");
    dropOn("btn1", "area1");
    EXPECT_EQ(check(), true);
    EXPECT_THAT(linesSinceClick(), Contains("cheer"));
    restart();
    EXPECT_THAT(linesSinceClick(), Contains("restart"));
    EXPECT_EQ(pos(child("btn3")), (stage::Point{170, 20}));
}

}  // namespace
}  // namespace tally::enginetest
