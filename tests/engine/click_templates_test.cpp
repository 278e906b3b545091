/*
 * Drives four click-based game templates with simulated clicks and reads back frames, visibility,
 * sounds and log lines. The clips go onto a shared root before Init, because the templates find
 * them there by name, a prefix plus an index. Init already does a restart, so the first
 * expectations of a test describe the restarted state. Clicks then change that state, Check
 * compares it with the answers where a template has them, and Restart brings the start state back.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Click_PlaySd.h"
#include "Vemora/Games/Click_RadioBtn.h"
#include "Vemora/Games/Click_ShowMc.h"
#include "Vemora/Games/Click_Switch.h"
#include "engine/click_fixture.h"

namespace tally::enginetest {
namespace {

using Vemora::Games::Click_PlaySd;
using Vemora::Games::Click_RadioBtn;
using Vemora::Games::Click_ShowMc;
using Vemora::Games::Click_Switch;

class ClickTemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stage.addChild(root);
    }
    // `count` buttons named prefix0... in a row.
    std::vector<stage::ClipPtr> row(const std::string& prefix, int count, int frameCount = 3) {
        // Button i stands at x = 60 * i, so three buttons land at 0, 60 and 120.
        std::vector<stage::ClipPtr> out;
        for (int i = 0; i < count; ++i)
            out.push_back(addButton(*root, prefix + std::to_string(i), frameCount, 60.0 * i, 0));
        return out;
    }
    std::vector<int> framesOf(const std::vector<stage::ClipPtr>& clips) {
        std::vector<int> out;
        for (const auto& c : clips) out.push_back(c->frame());
        return out;
    }
    // This initializer runs during construction, before SetUp, so root already exists when it is
    // added to the stage.
    stage::ClipPtr root = clip(1, "root");
};

TEST_F(ClickTemplatesTest, SwitchFlipsEveryClickAndAnyOtherFrameGoesBackToPlain) {
    auto btns = row("btn", 3);
    // One button is moved off the plain frame first, so that the reset by Init becomes visible.
    btns[1]->showFrame(2);
    Click_Switch game;
    // Frame 1 is plain and frame 2 is switched. The answers {2, 1} are frames by button index, one
    // fewer than the buttons.
    game.Init(1, 2, {2, 1}, 3, root.get());
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 1)) << "Init restarts";

    clickOn(*btns[0]);
    EXPECT_EQ(btns[0]->frame(), 2);
    EXPECT_FALSE(btns[0]->playing());
    clickOn(*btns[0]);
    EXPECT_EQ(btns[0]->frame(), 1);

    btns[2]->showFrame(3);  // a frame a controller set
    // Frame 3 is neither of the two frames given to Init. The click leads to 1, not 2, so a button
    // is switched on only from the plain frame.
    clickOn(*btns[2]);
    EXPECT_EQ(btns[2]->frame(), 1);
}

TEST_F(ClickTemplatesTest, SwitchCheckComparesOnlyTheListedButtons) {
    auto btns = row("btn", 4);
    Click_Switch game;
    game.Init(1, 2, {2, 1}, 4, root.get());
    EXPECT_FALSE(game.Check()) << "right after the restart every button is plain";
    EXPECT_TRUE(game.Check({1, 1, 1, 1})) << "a list of default frames holds right after the restart";
    // An empty list demands nothing, so it holds in whatever state the buttons are.
    EXPECT_TRUE(game.Check({}));

    clickOn(*btns[0]);
    clickOn(*btns[3]);  // behind the end of the answers
    EXPECT_TRUE(game.Check());
    // Several accepted solutions: the stored one fails, a further one holds.
    clickOn(*btns[1]);
    EXPECT_FALSE(game.Check());
    // The clicks have left frames 2, 2, 1, 2. A list passed to Check replaces the stored answers
    // for that call and here covers all four buttons.
    EXPECT_TRUE(game.Check({2, 2, 1, 2}));

    EXPECT_FALSE(game.Check({2, 2, 1, 2, 1})) << "an answer with no button to show it";
    EXPECT_TRUE(logged("Click_Switch: no clip 4 for answer 1"));
    game.Restart();
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 1, 1));
}

TEST_F(ClickTemplatesTest, RadioSelectsOneButtonOfItsGroup) {
    auto btns = row("btnP", 6);
    Click_RadioBtn game;
    // 4 is named twice: the first group that names it wins. 5 is in none.
    game.Init(6, "btnP", 1, 2, std::vector<int>{1, 1, 2, 1, 2}, {{0, 1, 2, 3}, {4}, {4, 1}}, root.get());

    clickOn(*btns[0]);
    clickOn(*btns[2]);
    // Button 0 was selected first and fell back to frame 1 when button 2 of the same group was
    // clicked.
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 2, 1, 1, 1));
    EXPECT_TRUE(logged("2"));
    clickOn(*btns[2]);
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 2, 1, 1, 1)) << "a selected button stays selected";

    // Frame 3 marks the groupless button, so a change by its own click or by another group's would
    // show.
    btns[5]->showFrame(3);
    clickOn(*btns[5]);
    EXPECT_EQ(btns[5]->frame(), 3) << "a button of no group does not react";

    clickOn(*btns[4]);
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 2, 1, 2, 3)) << "other groups keep their frames";
    // The five answers match frames 1, 1, 2, 1, 2. Button 5 still shows 3 but has no answer, so it
    // cannot fail the check.
    EXPECT_TRUE(game.Check());
    EXPECT_TRUE(logged("cheer"));

    game.Restart();
    // Restart covers button 5 as well, although no group holds it: its frame goes from 3 to 1.
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(btns[0]->playing());
    EXPECT_FALSE(game.Check());
}

TEST_F(ClickTemplatesTest, RadioWithoutAnswersChecksTrueAndSkipsGroupIndexesWithoutButtons) {
    auto btns = row("btn", 2);
    Click_RadioBtn game;
    // Index 7 has no button among the two. It is logged and skipped, while 0 and 1 still work as a
    // group.
    game.Init(2, "btn", 1, 2, std::nullopt, {{0, 1, 7}}, root.get());
    clickOn(*btns[1]);
    EXPECT_THAT(framesOf(btns), testing::ElementsAre(1, 2));
    EXPECT_TRUE(logged("Click_RadioBtn: group names no button 7"));
    EXPECT_TRUE(game.Check());
}

TEST_F(ClickTemplatesTest, PlaySdPlaysNumberIndexPlusOneAndRestartSilences) {
    // The sound path starts with this folder: index 2 gives mainDir + "Sounds/Game3_Sd3.mp3".
    common.mainDir = "Volume6/lession2/";
    auto btns = row("btnS", 3);
    // A title has to be running before Init, otherwise there would be nothing to cut off.
    common.PlayTitle(true, "Game");
    Click_PlaySd game;
    game.Init("btnS", 3, "Game3", root.get());
    ASSERT_TRUE(sound.last());
    EXPECT_FALSE(sound.last()->playing()) << "the set-up cuts the title off";

    clickOn(*btns[2]);
    EXPECT_EQ(sound.played().back(), "Volume6/lession2/Sounds/Game3_Sd3.mp3");
    clickOn(*btns[0]);
    EXPECT_EQ(sound.played().back(), "Volume6/lession2/Sounds/Game3_Sd1.mp3");
    // Keeps hold of this very sound, so that its state can be read again after Restart.
    auto playing = sound.last();
    EXPECT_TRUE(playing->playing());
    game.Restart();
    EXPECT_FALSE(playing->playing());
}

TEST_F(ClickTemplatesTest, ShowMcFlipsThePartnerAndRestartHidesAll) {
    auto btns = row("btnM", 2);
    std::vector<stage::ClipPtr> mcs{addButton(*root, "mc0", 1, 0, 200), addButton(*root, "mc1", 1, 60, 200)};
    Click_ShowMc game;
    game.Init("btnM", "mc", 2, root.get());
    EXPECT_FALSE(mcs[0]->visible());
    EXPECT_FALSE(mcs[1]->visible());

    clickOn(*btns[1]);
    EXPECT_TRUE(mcs[1]->visible());
    EXPECT_FALSE(mcs[0]->visible());
    clickOn(*btns[1]);
    EXPECT_FALSE(mcs[1]->visible()) << "two clicks leave it as it was";
    // Makes mc0 visible, so that Restart has something to hide.
    clickOn(*btns[0]);
    game.Restart();
    EXPECT_FALSE(mcs[0]->visible());

    Click_ShowMc shown;
    // The last argument makes the partners start visible instead of hidden.
    shown.Init("btnM", "mc", 2, root.get(), true);
    EXPECT_TRUE(mcs[0]->visible() && mcs[1]->visible());
}

TEST_F(ClickTemplatesTest, MissingButtonsAreLoggedAndNeverCrash) {
    row("btn", 2);
    Click_Switch game;
    // Three buttons are asked for and two exist. Those two show the wanted frame 1, so the check
    // fails because of the absent third.
    game.Init(1, 2, {1, 1, 1}, 3, root.get());
    EXPECT_TRUE(logged("Click_Switch: no child btn2 in root"));
    EXPECT_FALSE(game.Check());
}

}  // namespace
}  // namespace tally::enginetest
