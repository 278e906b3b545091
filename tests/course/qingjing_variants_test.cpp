// The scenario variants with rules of their own, on a board of plain clips:
// what each button does to its picture and to the narration, what the
// restart puts back, which standard buttons each wires, and what a missing
// child does.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/variant_kit.h"

namespace tally::enginetest {
namespace {

const std::string kSd1 = "Volume6/lession1/Sounds/Qingjing_Sd1.mp3";
// The expected path keeps its "lession1/.." part because paths are compared as plain strings, not
// as resolved files.
const std::string kTitle = "Volume6/lession1/../Shared/Sounds/Qingjing_Title.mp3";

class QingjingVariants : public VariantTest {};

TEST_F(QingjingVariants, CoverLiftedByItsButtonCutsTheTitleShortWithItsSound) {
    start("Codes.qingjing", "2", {{"btn0"}, {"mc"}});
    clipAt("mc").setVisible(false);  // set-up shows it whatever the content says
    start("Codes.qingjing", "2", {{"btn0"}, {"mc"}});
    EXPECT_TRUE(clipAt("mc").visible());
    ASSERT_EQ(lastSound(), kTitle);
    // The title's handle is taken before the click, since afterwards sound.last() gives the new
    // sound and the title could no longer be asked whether it plays.
    auto title = sound.last();

    click("btn0");
    EXPECT_FALSE(clipAt("mc").visible());
    EXPECT_EQ(lastSound(), kSd1);
    EXPECT_FALSE(title->playing()) << "the sound replaces the title on the narration channel";
    const auto played = sound.played().size();
    click("btn0");
    EXPECT_EQ(sound.played().size(), played + 1) << "a further click plays the sound again";
    EXPECT_EQ(lastSound(), kSd1);
    // The board's list of parts names no restart button, here or in the next test, which does
    // click one. A missing child therefore shows that this variant wires none.
    EXPECT_FALSE(ctl->childByName("btnRestart"));
}

TEST_F(QingjingVariants, TwoButtonsChooseAFrameAndTheRestartGoesBackToTheFirst) {
    start("Codes.qingjing", "3", {{"btn0"}, {"btn1"}, {"mc", 3}});
    ASSERT_TRUE(ctl->kind().buttons.count(Codes::StdButton::Restart));
    // The higher frame is chosen first. Going from 3 back to 2 shows that each button sets a frame
    // of its own and does not merely step forward.
    click("btn1");
    EXPECT_EQ(clipAt("mc").frame(), 3);
    click("btn0");
    EXPECT_EQ(clipAt("mc").frame(), 2);
    EXPECT_FALSE(clipAt("mc").playing());
    click("btnRestart");
    EXPECT_EQ(clipAt("mc").frame(), 1);
    EXPECT_FALSE(clipAt("mc").playing());
}

TEST_F(QingjingVariants, ButtonsThatPlayThemselvesRunOnFromTheirFrame) {
    struct Case {
        const char* variant;
        const char* button;
        int from;
    };
    // Both buttons get 40 frames, which leaves room to run on: 31 + 3 = 34 and 2 + 3 = 5 both lie
    // short of the end.
    for (const Case& c : {Case{"5", "btn", 31}, Case{"7", "btn0", 2}}) {
        SCOPED_TRACE(c.variant);
        start("Codes.qingjing", c.variant, {{c.button, 40}});
        click(c.button);
        EXPECT_EQ(clipAt(c.button).frame(), c.from);
        EXPECT_TRUE(clipAt(c.button).playing());
        ticks(3);
        EXPECT_EQ(clipAt(c.button).frame(), c.from + 3) << "nothing stops it";
    }
}

TEST_F(QingjingVariants, VanishingButtonsAllComeBackOnRestart) {
    std::vector<BoardPart> parts;
    for (int i = 0; i < 5; ++i) parts.push_back({"btn" + std::to_string(i)});
    start("Codes.qingjing", "12", parts);
    for (int i = 0; i < 5; ++i) click("btn" + std::to_string(i));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(clipAt("btn" + std::to_string(i)).visible()) << i;
    // A hidden button is out of the pointer's reach.
    pointAt(clipAt("btn2"));
    // The walk goes from the node hit up through its parents, because a hit on something inside
    // the button would count as reaching it too. When nothing is hit the loop has no step to make
    // and the test passes.
    for (stage::Node* n = stage.hitTarget(stage.pointerPosition()); n; n = n->parent())
        EXPECT_NE(n, &clipAt("btn2"));

    click("btnRestart");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(clipAt("btn" + std::to_string(i)).visible()) << i;
}

TEST_F(QingjingVariants, AMissingPictureIsOneLineAndClicksDoNothing) {
    start("Codes.qingjing", "3", {{"btn0"}, {"btn1"}});
    // rfind with position 0 matches only at the start of a line, so this counts the lines that
    // begin with the message, whatever follows it.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("qingjing 3: no child mc", 0) == 0; }),
              1);
    // Counted after the start, so the line about the missing child is already included and only
    // what the two clicks add is measured.
    const auto lines = log.size();
    click("btn0");
    click("btnRestart");
    EXPECT_EQ(log.size(), lines + 1) << "only the click sound's path";
}

}  // namespace
}  // namespace tally::enginetest
