// The first-exploration variants with rules of their own, on a board of
// plain clips: the buttons that start, show, hide or dress pictures, the
// choices under a cover, the bar chart's counts, the joining button and the
// closing animation before the cheer.
#include <gtest/gtest.h>

#include "Codes/behaviours/StagedReveal.h"
#include "engine/variant_kit.h"

namespace tally::enginetest {
namespace {

std::string sd(int n) {
    return "Volume6/lession1/Sounds/TanMi1_Sd" + std::to_string(n) + ".mp3";
}

// Names run from 0 to count - 1: family("btn", 3) gives btn0, btn1 and btn2, with 12 frames apiece
// unless told otherwise.
std::vector<BoardPart> family(const std::string& prefix, int count, int frames = 12) {
    std::vector<BoardPart> parts;
    for (int i = 0; i < count; ++i) parts.push_back({prefix + std::to_string(i), frames});
    return parts;
}

// The parts keep their written order, so a parent such as btn0 can be listed ahead of its child
// btn0/txt.
std::vector<BoardPart> operator+(std::vector<BoardPart> a, const std::vector<BoardPart>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Tanmi1Variants : public VariantTest {
protected:
    Codes::Controller& tanmi1(const std::string& number, const std::vector<BoardPart>& parts) {
        return start("Codes.tanmi1", number, parts);
    }
};

// A button sends a clip to a frame, stopped or playing on; the restart
// sends it back to frame 1, stopped.
TEST_F(Tanmi1Variants, ButtonsSendTheirClipToItsFrameAndRestartSendsItBack) {
    // `playing` tells a jump that runs on from one that halts, and `clip` may name the button
    // itself, as in variants 22 and 24, where the button is what changes frame.
    struct Case {
        const char* variant;
        std::vector<BoardPart> parts;
        const char* button;
        const char* clip;
        int frame;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"2", {{"btn0"}, {"mc"}}, "btn0", "mc", 2, false},
        {"4", {{"btn"}, {"mc"}}, "btn", "mc", 2, true},
        {"7", {{"btn0"}, {"mc"}}, "btn0", "mc", 2, true},
        {"13", {{"btn0"}, {"btn1"}, {"mc"}}, "btn0", "mc", 2, true},
        {"15", family("btn", 2) + family("mc", 2), "btn1", "mc1", 2, true},
        {"16", family("btn", 2) + family("mc", 2), "btn1", "mc1", 2, false},
        {"22", {{"btn"}}, "btn", "btn", 2, false},
        {"24", {{"btn0"}}, "btn0", "btn0", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("variant ") + c.variant);
        tanmi1(c.variant, c.parts);
        EXPECT_EQ(clipAt(c.clip).frame(), 1);
        click(c.button);
        EXPECT_EQ(clipAt(c.clip).frame(), c.frame);
        EXPECT_EQ(clipAt(c.clip).playing(), c.playing);
        ticks(2);
        click("btnRestart");
        EXPECT_EQ(clipAt(c.clip).frame(), 1);
        EXPECT_FALSE(clipAt(c.clip).playing());
        EXPECT_FALSE(ctl->childByName("btnCheck"));
    }
}

TEST_F(Tanmi1Variants, StopButtonAndOtherClipsStayOutOfEachOthersWay) {
    tanmi1("13", {{"btn0"}, {"btn1"}, {"mc"}});
    click("btn0");
    ticks(3);
    click("btn1");
    EXPECT_EQ(clipAt("mc").frame(), 1);
    EXPECT_FALSE(clipAt("mc").playing());

    tanmi1("15", family("btn", 2) + family("mc", 2));
    click("btn0");
    EXPECT_EQ(clipAt("mc1").frame(), 1) << "each button starts its own clip";
}

TEST_F(Tanmi1Variants, RevealedPicturesStayShownUntilTheRestart) {
    tanmi1("6", family("btn", 3) + family("mc", 3));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(clipAt("mc" + std::to_string(i)).visible());
    click("btn1");
    // The second click separates showing from toggling: a toggle, such as btn1 of variant 23,
    // would hide mc1 again here.
    click("btn1");
    EXPECT_TRUE(clipAt("mc1").visible()) << "a second click keeps it shown";
    EXPECT_FALSE(clipAt("mc0").visible());
    click("btnRestart");
    EXPECT_FALSE(clipAt("mc1").visible());
}

TEST_F(Tanmi1Variants, OneAnimationStartsFromThreePlaces) {
    // 100 frames leave room for the jump to 76. The click on the clip itself starts it at 2, while
    // the buttons jump to fixed frames: first forward to 76, then back to 39.
    tanmi1("9", {{"mc", 100}, {"btn0"}, {"btn1"}});
    click("mc");
    EXPECT_EQ(lastSound(), sd(1));
    EXPECT_EQ(clipAt("mc").frame(), 2);
    EXPECT_TRUE(clipAt("mc").playing());
    click("btn0");
    EXPECT_EQ(clipAt("mc").frame(), 76);
    click("btn1");
    EXPECT_EQ(clipAt("mc").frame(), 39);
    EXPECT_EQ(lastSound(), sd(1)) << "only the animation's own click speaks";
    click("btnRestart");
    EXPECT_EQ(clipAt("mc").frame(), 1);
    EXPECT_FALSE(clipAt("mc").playing());
}

TEST_F(Tanmi1Variants, ChoiceComesUpUnderTheCoverAndTheCoverClearsIt) {
    tanmi1("10", family("btn", 5) + std::vector<BoardPart>{{"cover"}});
    EXPECT_TRUE(sound.played().empty() || !sound.last()->playing()) << "the title is cut off at once";
    EXPECT_FALSE(clipAt("cover").visible());

    click("btn2");
    EXPECT_EQ(clipAt("btn2").frame(), 2);
    EXPECT_EQ(lastSound(), sd(3));
    EXPECT_TRUE(clipAt("cover").visible());
    // The last item in the child list is drawn on top, so the cover has to be at size - 1 and the
    // chosen button directly beneath it at size - 2, above the four other choices.
    const auto shown = items();
    EXPECT_EQ(shown[shown.size() - 1].get(), &clipAt("cover"));
    EXPECT_EQ(shown[shown.size() - 2].get(), &clipAt("btn2"));

    click("btn4");
    EXPECT_EQ(clipAt("btn2").frame(), 1) << "one choice at a time";
    EXPECT_EQ(items()[items().size() - 2].get(), &clipAt("btn4"));

    auto narration = sound.last();
    click("cover");
    EXPECT_FALSE(clipAt("cover").visible());
    EXPECT_FALSE(narration->playing());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(clipAt("btn" + std::to_string(i)).frame(), 1) << i;
}

class Tanmi1BarChart : public Tanmi1Variants {
protected:
    // Forty cells make four columns of ten, numbered from the bottom: btn23 is column 2, row 3.
    // btnC0 to btnC4 are the palette, and colour 4 is white.
    void SetUp() override {
        Tanmi1Variants::SetUp();
        tanmi1("11", family("btn", 40) + family("btnC", 5));
    }
    // Paints the first `count` cells of the column with palette colour `colour`.
    void paint(int column, int count, int colour, int fromRow = 0) {
        // The cell is column * 10 + row, so paint(2, 2, 3, 2) clicks btnC3, then btn22 and btn23.
        // The colour is chosen once and holds for the cells after it.
        click("btnC" + std::to_string(colour));
        for (int row = fromRow; row < fromRow + count; ++row)
            click("btn" + std::to_string(column * 10 + row));
    }
    std::optional<bool> check() {
        // The log's length is taken before the press so that an earlier verdict is not read as
        // this one; the result is empty when the press brought none.
        const auto from = log.size();
        click("btnCheck");
        ticks(4);  // the feedback clip ends and the check button is enabled again
        return verdictSince(from);
    }
};

TEST_F(Tanmi1BarChart, BarsFromTheBottomDecideWhateverTheColours) {
    // The chart is right with bars of 7, 6, 4 and 5 cells. The third bar is made of two cells in
    // colour 2 and two in colour 3, so 2 + 2 gives its 4.
    paint(0, 7, 0);
    paint(1, 6, 1);
    paint(2, 2, 2);
    paint(2, 2, 3, 2);  // two colours in one bar
    paint(3, 5, 0);
    EXPECT_EQ(check(), true);

    // Row 9 of column 3 is btn39, with rows 5 to 8 empty beneath it. Painting the same cell white
    // afterwards brings the column back to five.
    paint(3, 1, 2, 9);
    EXPECT_EQ(check(), false) << "a cell floating above the last bar";
    paint(3, 1, 4, 9);
    EXPECT_EQ(check(), true) << "a cell painted white counts as unpainted";
    // White takes rows 0 to 5 away, then btn14 to btn19 are coloured. The count is six as before,
    // so this fails on position, not on number.
    paint(1, 6, 4);
    paint(1, 6, 1, 4);  // rows 4 to 9
    EXPECT_EQ(check(), false) << "six cells that do not start at the bottom";
}

TEST_F(Tanmi1BarChart, AWhiteColumnCountsNothingAndRestartClearsTheChart) {
    paint(0, 7, 4);
    paint(1, 6, 0);
    paint(2, 4, 0);
    paint(3, 5, 0);
    EXPECT_EQ(check(), false);
    paint(0, 7, 1);
    EXPECT_EQ(check(), true);
    click("btnRestart");
    EXPECT_EQ(check(), false);
}

TEST_F(Tanmi1Variants, JoiningButtonWaitsForAllThreeAnimations) {
    tanmi1("14", {{.path = "mc0", .frames = 300, .className = "Codes.StagedReveal"},
                  {"mc1", 20},
                  {"mc2", 20},
                  {"btn0"},
                  {"btn1"},
                  {"btn2"},
                  {"btn3"}});
    // A hidden mc1 is the sign that the join has begun. Two of the three animations run here, so
    // btn3 has to leave it shown.
    click("btn0");
    click("btn1");
    click("btn3");
    EXPECT_TRUE(clipAt("mc1").visible()) << "mc2 has not started";
    click("btn2");
    click("btnRestart");
    click("btn3");
    EXPECT_TRUE(clipAt("mc1").visible()) << "the restart sent all three back";

    for (const char* b : {"btn0", "btn1", "btn2"}) click(b);
    ticks(1);
    click("btn3");
    EXPECT_FALSE(clipAt("mc1").visible());
    EXPECT_EQ(clipAt("mc0").frame(), 4);
    EXPECT_TRUE(clipAt("mc0").playing());
    // The join hid mc1 and its end would show it again, but the restart sends mc0 back to frame 1
    // before that end comes. The restart therefore has to show mc1 itself, or it would stay
    // missing.
    click("btnRestart");
    EXPECT_TRUE(clipAt("mc1").visible()) << "the restart during the join shows mc1 again";
    EXPECT_EQ(clipAt("mc0").frame(), 1);
    for (const char* b : {"btn0", "btn1", "btn2"}) click(b);
    ticks(1);
    click("btn3");
    EXPECT_FALSE(clipAt("mc1").visible()) << "a second join hides it again";
    ticks(Codes::StagedReveal::kLastFrame);
    EXPECT_TRUE(clipAt("mc1").visible()) << "the joining clip shows it again at its end";
}

TEST_F(Tanmi1Variants, StartingASecondAnimationSendsTheFirstBack) {
    tanmi1("20", family("btn", 3) + family("mc", 3, 30));
    click("btn0");
    ticks(5);
    click("btn2");
    EXPECT_EQ(lastSound(), sd(3));
    EXPECT_EQ(clipAt("mc0").frame(), 1);
    EXPECT_FALSE(clipAt("mc0").playing());
    EXPECT_EQ(clipAt("mc2").frame(), 2);
    EXPECT_TRUE(clipAt("mc2").playing());

    click("btnRestart");
    EXPECT_EQ(clipAt("mc2").frame(), 1);
    EXPECT_FALSE(sound.last()->playing()) << "the narration stops, restart click included";
}

TEST_F(Tanmi1Variants, ButtonsDressTheCakeInsideAndOut) {
    tanmi1("21", family("btn", 4, 6) + std::vector<BoardPart>{{"cake", 6}, {"cake/cake", 3}});
    // Before any click, button i shows frame i + 2, so btn0 to btn3 stand at 2 to 5 and six frames
    // suffice. The cake goes to the frame of the clicked button, 4 for btn2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clipAt("btn" + std::to_string(i)).frame(), i + 2) << i;
    click("btn2");
    EXPECT_EQ(clipAt("cake").frame(), 4);
    EXPECT_EQ(clipAt("cake/cake").frame(), 2);
    click("btnRestart");
    EXPECT_EQ(clipAt("cake").frame(), 1);
    EXPECT_EQ(clipAt("cake/cake").frame(), 1) << "the cream and candles go too";
}

TEST_F(Tanmi1Variants, LabelledJumpAndToggledPicture) {
    // lb_0 lies on frame 9, so the jump is found by label. Here mc0 is running from the start, and
    // the restart sets it running again instead of stopping it at frame 1.
    tanmi1("23", {{"btn0"}, {"btn1"}, {.path = "mc0", .frames = 20, .labels = {{"lb_0", 9}}}, {"mc"}});
    EXPECT_FALSE(clipAt("mc").visible());
    EXPECT_TRUE(clipAt("mc0").playing());
    click("btn0");
    EXPECT_EQ(clipAt("mc0").frame(), 9);
    EXPECT_FALSE(clipAt("mc0").playing());
    click("btn1");
    EXPECT_TRUE(clipAt("mc").visible());
    click("btn1");
    EXPECT_FALSE(clipAt("mc").visible());
    click("btn1");
    click("btnRestart");
    EXPECT_FALSE(clipAt("mc").visible());
    EXPECT_EQ(clipAt("mc0").frame(), 1);
    EXPECT_TRUE(clipAt("mc0").playing());
}

class Tanmi1ClosingAnimation : public Tanmi1Variants {
protected:
    // The closing runs from the labelled frame 21 to frame 30, where the cheer is due; the frames
    // before 21 belong to the opening.
    static constexpr int kOver = 21, kLast = 30;
    void SetUp() override {
        Tanmi1Variants::SetUp();
        std::vector<BoardPart> parts;
        for (int i = 0; i < 10; ++i) parts.push_back({"btn" + std::to_string(i) + "/txt"});
        for (int i = 0; i < 5; ++i) parts.push_back({"area" + std::to_string(i) + "/txt"});
        parts.push_back({.path = "mc", .frames = kLast, .labels = {{"lb_Over", kOver}}});
        auto withParents = family("btn", 10) + family("area", 5) + parts;
        tanmi1("25", withParents);
        clipAt("mc").showFrame(1);
    }
    // Tile with number n (tile n - 1) onto slot k.
    void put(int n, int k) {
        stage::Node& slot = clipAt("area" + std::to_string(k));
        dragTo(clipAt("btn" + std::to_string(n - 1)), {slot.x() + 5, slot.y() + 5});
    }
    // numbers[k] goes to slot k: with {6, 5, 1, 3, 2}, the right answer here, btn5 lands on area0
    // and btn1 on area4. The list must hold at least five numbers.
    void solve(std::vector<int> numbers) {
        for (int k = 0; k < 5; ++k) put(numbers[static_cast<size_t>(k)], k);
    }
    std::optional<bool> pressCheck() {
        const auto from = log.size();
        click("btnCheck");
        return verdictSince(from);
    }
    // The loop also ends when the clip stops, or it would hang on one that halts before the frame.
    // One more tick lets whatever happens on arriving at that frame be logged.
    std::optional<bool> runTo(int frame) {
        const auto from = log.size();
        while (clipAt("mc").frame() < frame && clipAt("mc").playing()) stage.tick();
        stage.tick();
        return verdictSince(from);
    }
};

TEST_F(Tanmi1ClosingAnimation, WrongNumbersFailAtOnce) {
    solve({6, 5, 1, 2, 3});
    EXPECT_EQ(pressCheck(), false);
    EXPECT_EQ(clipAt("mc").frame(), 1) << "no closing animation";
}

TEST_F(Tanmi1ClosingAnimation, RightNumbersCheerOnlyAtTheLastFrame) {
    solve({6, 5, 1, 3, 2});
    EXPECT_EQ(pressCheck(), std::nullopt);
    EXPECT_EQ(clipAt("mc").frame(), kOver);
    // Three ticks carry the clip past frame 21, so finding it there after the second press means
    // it was sent back.
    ticks(3);
    EXPECT_EQ(pressCheck(), std::nullopt);
    EXPECT_EQ(clipAt("mc").frame(), kOver) << "a second press starts the closing again";
    EXPECT_EQ(runTo(kLast), true);
    EXPECT_FALSE(clipAt("mc").playing());
}

TEST_F(Tanmi1ClosingAnimation, RestartReplaysTheOpeningWithoutACheer) {
    solve({6, 5, 1, 3, 2});
    pressCheck();
    ticks(2);
    click("btnRestart");
    EXPECT_EQ(clipAt("mc").frame(), 2);
    EXPECT_TRUE(clipAt("mc").playing());
    EXPECT_EQ(runTo(kLast), std::nullopt) << "nothing was checked since the restart";
    EXPECT_EQ(pressCheck(), false) << "the tiles went home";
}

TEST_F(Tanmi1ClosingAnimation, AFailedCheckDisarmsTheCheerOfTheRightOneBefore) {
    solve({6, 5, 1, 3, 2});
    // The first press leaves a cheer pending for frame 30; the second, failed one has to cancel it
    // although the clip may run on.
    pressCheck();
    ticks(2);
    put(7, 4);  // slot 4 now holds a 7: the second check fails
    EXPECT_EQ(pressCheck(), false);
    EXPECT_EQ(runTo(kLast), std::nullopt) << "the rocket's end cheers for no answer";
}

}  // namespace
}  // namespace tally::enginetest
