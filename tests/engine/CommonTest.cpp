/*
 * Checks the shared helper object behind the activities: narration, feedback clips, loading,
 * copying, display changes and navigation requests. Narration calls replace one another, so the
 * sound tests compare whole sequences of play and stop events. Feedback and loading run on stage
 * time: a call attaches a loader at once, a later tick completes it, and further ticks play the
 * clip until it is removed. The tests therefore step the stage by hand and look at the state
 * between steps. Folder settings such as mainDir and contentDir live on the one instance and have
 * to be set before the call that builds a path.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "Vemora/CustomEvent.h"
#include "Vemora/DrawnVerdict.h"
#include "Vemora/MsgEvent.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Common;

using CommonTest = EngineTest;

TEST_F(CommonTest, IsOneInstance) {
    EXPECT_EQ(&Common::getInstance(), &common);
    // A try block rather than a throw assertion, because the message is compared as well.
    try {
        Common second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "can only be instantiated once");
    }
    EXPECT_EQ(&Common::getInstance(), &common);
}

// A call that plays nothing still ends the current narration: PlayIntro(false) stops the first
// intro and the empty title label stops the second. PlayGameSd(false) then finds nothing running
// and adds no event. Log lines are written for the two plays, not for the stops.
TEST_F(CommonTest, FlagFalseOrEmptyLabelOnlyStopsTheNarration) {
    common.mainDir = "Volume6/lession2/";
    common.PlayIntro(true, "Game2");
    common.PlayIntro(false, "Game2");
    common.PlayIntro(true, "Game2");
    common.PlayTitle(true, "");
    common.PlayGameSd(false);
    EXPECT_THAT(sound.events(), ElementsAre("play Volume6/lession2/Sounds/Game2_Intro.mp3",
                                            "stop Volume6/lession2/Sounds/Game2_Intro.mp3",
                                            "play Volume6/lession2/Sounds/Game2_Intro.mp3",
                                            "stop Volume6/lession2/Sounds/Game2_Intro.mp3"));
    EXPECT_THAT(log, ElementsAre("Volume6/lession2/Sounds/Game2_Intro.mp3",
                                 "Volume6/lession2/Sounds/Game2_Intro.mp3"));
}

// Folder and name are simply put together: "Volume6/lession5/" and
// "../Shared/Sounds/Game_Title.mp3" keep the ".." in the middle, and an empty mainDir gives a path
// starting with "Sounds/". Without a number PlayGameSd uses 0, hence Qingjing_Sd0.
TEST_F(CommonTest, SoundNamesAreJoinedAsTheyStand) {
    struct Case {
        std::function<void()> play;
        std::string mainDir, path;
    };
    const std::vector<Case> cases = {
        {[&] { common.PlayGameSd(true, "TanMi1", 3); }, "Volume6/lession2/",
         "Volume6/lession2/Sounds/TanMi1_Sd3.mp3"},
        {[&] { common.PlayTitle(true, Common::lbGame); }, "Volume6/lession5/",
         "Volume6/lession5/../Shared/Sounds/Game_Title.mp3"},
        {[&] { common.PlayDJ(); }, "Volume6/lession28/", "Volume6/lession28/../Shared/Sounds/Sd_DJ.mp3"},
        {[&] { common.PlayIntro(true, Common::lbTanMi2); }, "", "Sounds/TanMi2_Intro.mp3"},
        {[&] { common.PlayGameSd(true, "Qingjing"); }, "", "Sounds/Qingjing_Sd0.mp3"},
    };
    for (const auto& c : cases) {
        common.mainDir = c.mainDir;
        c.play();
        // The path played and the line logged have to be the same string.
        EXPECT_EQ(sound.played().back(), c.path);
        EXPECT_EQ(log.back(), c.path);
    }
}

TEST_F(CommonTest, ObjectivesFollowTheLeadInOnlyWhenItPlayedToItsEnd) {
    common.mainDir = "Volume6/lession5/";
    common.PlayMuBiao(true);
    auto leadIn = sound.last();
    EXPECT_EQ(leadIn->path(), "Volume6/lession5/../Shared/Sounds/Sd_Mubiao.mp3");
    EXPECT_TRUE(log.empty()) << "the lead-in writes no debug line";
    // Reaching the end by itself is what starts the second sound, and that one does write its path
    // to the log.
    leadIn->finish();
    EXPECT_EQ(sound.played().back(), "Volume6/lession5/Sounds/Caidan_Mubiao.mp3");
    EXPECT_THAT(log, ElementsAre("Volume6/lession5/Sounds/Caidan_Mubiao.mp3"));

    // Cut off by another narration: the objectives never follow, even if
    // the cut lead-in were to report an end.
    common.PlayMuBiao(true);
    auto cut = sound.last();
    common.PlayDJ();
    // Calls the end callback of the replaced sound directly. The click sound must remain the last
    // one played, so the callback has to notice that its lead-in is no longer current.
    cut->onEnd();
    EXPECT_EQ(sound.played().back(), "Volume6/lession5/../Shared/Sounds/Sd_DJ.mp3");

    // Cut off by a global stop.
    common.PlayMuBiao(true);
    sound.stopAll();
    EXPECT_EQ(sound.played().back(), "Volume6/lession5/../Shared/Sounds/Sd_Mubiao.mp3");

    // With false the lead-in still plays, and nothing follows it.
    common.PlayMuBiao(false);
    sound.last()->finish();
    EXPECT_EQ(sound.played().back(), "Volume6/lession5/../Shared/Sounds/Sd_Mubiao.mp3");
}

// The index counts from 0 and the file names from 1: index 2 gives dui3. An empty contentDir makes
// the path start with "../", otherwise the folder is put in front.
TEST_F(CommonTest, FeedbackNamesFollowTheContentFolder) {
    EXPECT_EQ(common.feedbackPath(true, 2), "../Shared/Swfs/dui3.tmod");
    EXPECT_EQ(common.feedbackPath(false, 1), "../Shared/Swfs/cuo2.tmod");
    common.contentDir = "Volume6/";
    EXPECT_EQ(common.feedbackPath(true, 3), "Volume6/Shared/Swfs/dui4.tmod");
    EXPECT_EQ(common.feedbackPath(false, 0), "Volume6/Shared/Swfs/cuo1.tmod");
}

TEST_F(CommonTest, FeedbackPicksEveryCheerAndOnlyTheTwoFails) {
    makeContentRoot(1);
    common.contentDir = "Volume6/";
    auto box = clip();
    stage.addChild(box);
    std::set<std::string> cheers, fails;
    // Sixty rounds make a missed clip very unlikely: with four equally likely cheers, the chance
    // that some cheer never comes up is about 4 * 0.75^60, near one in eight million.
    for (int i = 0; i < 60; ++i) {
        common.ShowCheer(true, box.get(), nullptr);
        // With no button given, the null-button line is logged first and the clip's path after it,
        // so the last line is the path.
        cheers.insert(log[log.size() - 1]);
        common.ShowCheer(false, box.get(), nullptr);
        fails.insert(log[log.size() - 1]);
    }
    EXPECT_EQ(cheers,
              (std::set<std::string>{"Volume6/Shared/Swfs/dui1.tmod", "Volume6/Shared/Swfs/dui2.tmod",
                                     "Volume6/Shared/Swfs/dui3.tmod", "Volume6/Shared/Swfs/dui4.tmod"}));
    EXPECT_EQ(fails,
              (std::set<std::string>{"Volume6/Shared/Swfs/cuo1.tmod", "Volume6/Shared/Swfs/cuo2.tmod"}));
}

// Steps a three-frame clip tick by tick. The button is disabled by the call itself, before
// anything has loaded, and is enabled again by the tick that reaches frame 3.
TEST_F(CommonTest, CheckButtonStaysDisabledUntilTheClipShowsItsLastFrame) {
    makeContentRoot(3);
    common.contentDir = "Volume6/";
    auto activity = clip();
    auto check = clip(2, "btnCheck");
    activity->addChild(check);
    stage.addChild(activity);

    common.ShowCheer(true, activity.get(), check.get());
    // The check button and the loader, which was appended after it.
    ASSERT_EQ(activity->childCount(), 2);
    auto loader = std::dynamic_pointer_cast<module::Loader>(activity->childAt(1));
    ASSERT_TRUE(loader) << "the loader lies on top at once";
    EXPECT_FALSE(check->takesPointer());
    EXPECT_FALSE(check->pointerChildren());

    stage.tick();  // the load completes: the clip is drawn at frame 1
    ASSERT_TRUE(loader->content());
    // tmpLoader is set when a load completes, and it is what UnloadSwf works on.
    EXPECT_EQ(common.tmpLoader, loader);
    EXPECT_EQ(loader->content()->frame(), 1);
    EXPECT_FALSE(check->takesPointer());
    stage.tick();  // frame 2
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->frame(), 2);
    EXPECT_FALSE(check->takesPointer());
    stage.tick();  // frame 3 of 3: removed and the button enabled again
    EXPECT_TRUE(check->takesPointer());
    EXPECT_TRUE(check->pointerChildren());
    EXPECT_EQ(activity->childCount(), 1);
    // The loader is unloaded as well as taken off the activity.
    EXPECT_FALSE(loader->loaded());

    // Unloading the remembered feedback clip again has no further effect.
    common.UnloadSwf();
    EXPECT_EQ(activity->childCount(), 1);
}

// The shortest clip still needs two ticks: the first completes the load and shows frame 1, the
// second finds it already on its last frame and removes it.
TEST_F(CommonTest, OneFrameClipLeavesAtTheFirstTickAndFeedbackWithoutButtonLogs) {
    makeContentRoot(1);
    // contentDir stays empty here, so the "../Shared" path is resolved from this folder.
    module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    auto activity = clip();
    stage.addChild(activity);
    common.ShowCheer(true, activity.get(), nullptr);
    EXPECT_THAT(log, ElementsAre("mc in setmcenable is null", ::testing::StartsWith("../Shared/Swfs/dui")));
    stage.tick();  // completion
    ASSERT_EQ(activity->childCount(), 1);
    stage.tick();
    EXPECT_EQ(activity->childCount(), 0);
    // The missing button is logged a second time, when the end of the clip tries to enable it.
    EXPECT_EQ(log.back(), "mc in setmcenable is null");
}

// A cheer or fail clip that is missing or broken: the verdict is drawn
// instead, one line says so, and the check button answers again after it.
TEST_F(CommonTest, AMissingOrBrokenFeedbackClipIsDrawnAndTheButtonComesBack) {
    // Both ways of failing are covered: the four cheer files are deleted and the two fail files
    // are overwritten with text. Whichever number is picked, no clip can load.
    const auto root = makeContentRoot(3);
    common.contentDir = "Volume6/";
    for (int k = 1; k <= 4; ++k)
        std::filesystem::remove(root / "Volume6" / "Shared" / "Swfs" / ("dui" + std::to_string(k) + ".tmod"));
    // The temporary stream empties the existing file, writes to it and closes it at the end of the
    // statement, so the loader will read the new contents.
    for (int k = 1; k <= 2; ++k)
        std::ofstream(root / "Volume6" / "Shared" / "Swfs" / ("cuo" + std::to_string(k) + ".tmod"))
            << "broken";
    for (bool cheer : {true, false}) {
        SCOPED_TRACE(cheer ? "cheer" : "fail");
        auto activity = clip();
        auto check = clip(2, "btnCheck");
        activity->addChild(check);
        stage.addChild(activity);
        log.clear();
        common.ShowCheer(cheer, activity.get(), check.get());
        EXPECT_EQ(std::count_if(
                      log.begin(), log.end(),
                      [](const std::string& l) { return l.find("cannot be shown") != std::string::npos; }),
                  1);
        ASSERT_TRUE(activity->childByName(cheer ? "drawnCheer" : "drawnFail"));
        // The drawn verdict holds the button disabled just as a clip would.
        EXPECT_FALSE(check->takesPointer());
        // Goes 100 ms past the display time, by which the verdict has to be gone.
        stage.advance(Vemora::kDrawnVerdictMs + 100);
        EXPECT_TRUE(check->takesPointer()) << "the check button stayed dead";
        EXPECT_FALSE(activity->childByName(cheer ? "drawnCheer" : "drawnFail"));
        EXPECT_EQ(activity->childCount(), 1) << "no loader is left behind";
        // Takes this round's activity off the stage before the next verdict gets one of its own.
        stage.removeChild(activity.get());
    }
}

// A load that fails must not disturb the last good one: the first load completes and becomes
// tmpLoader, and the failed one leaves it there. The failed loader stays attached to the activity,
// and its callback is not called.
TEST_F(CommonTest, MissingModuleNeverCompletes) {
    makeContentRoot(1);
    auto activity = clip();
    stage.addChild(activity);
    bool completed = false;
    auto before =
        common.LoadSwf("Volume6/Shared/Swfs/dui1.tmod", activity.get(), [&](const stage::ClipPtr&) {});
    stage.tick();
    ASSERT_EQ(common.tmpLoader, before);
    auto loader =
        common.LoadSwf("nowhere.tmod", activity.get(), [&](const stage::ClipPtr&) { completed = true; });
    stage.advance(500);
    EXPECT_FALSE(completed);
    EXPECT_EQ(loader->parent(), activity.get());
    EXPECT_EQ(common.tmpLoader, before);
    EXPECT_EQ(log.front(), "Volume6/Shared/Swfs/dui1.tmod");
}

// tmpLoader has not been set yet, so there is no clip to remove and the stop is the one effect.
TEST_F(CommonTest, UnloadWithoutAnyCompletedLoadOnlyStopsTheNarration) {
    common.PlayDJ();
    common.UnloadSwf();
    EXPECT_THAT(sound.events(),
                ElementsAre("play ../Shared/Sounds/Sd_DJ.mp3", "stop ../Shared/Sounds/Sd_DJ.mp3"));
}

// CopyItem makes a new instance of the source's symbol and inserts it one below the top: [a, top]
// becomes [a, copy, top]. In an empty parent it goes to index 0. CopyItemOri appends instead.
TEST_F(CommonTest, CopyLandsJustBelowTheTopmostChild) {
    auto symbol = clipSymbol("tile", 3);
    auto source = std::static_pointer_cast<stage::Clip>(symbol->instantiate());
    source->setPosition(12, 34);
    source->showFrame(3);

    auto empty = clip();
    auto first = common.CopyItem(source.get(), "", empty.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(empty->indexOf(first.get()), 0);

    auto host = clip();
    auto a = clip(1, "a"), top = clip(1, "top");
    host->addChild(a);
    host->addChild(top);
    auto copy = common.CopyItem(source.get(), "copy", host.get());
    ASSERT_EQ(host->childCount(), 3);
    EXPECT_EQ(host->indexOf(copy.get()), 1);
    EXPECT_EQ(host->indexOf(top.get()), 2);
    EXPECT_EQ(copy->name(), "copy");
    EXPECT_EQ(copy->symbol(), source->symbol());
    EXPECT_EQ(copy->x(), 12);
    EXPECT_EQ(copy->y(), 34);
    // The position is taken over but the frame is not: the source shows frame 3, the copy begins
    // at 1.
    EXPECT_EQ(std::static_pointer_cast<stage::Clip>(copy)->frame(), 1);

    auto onTop = common.CopyItemOri(source.get(), "ori", host.get());
    EXPECT_EQ(host->indexOf(onTop.get()), 3);

    // Without a symbol there is nothing to instantiate, so callers have to expect null.
    EXPECT_EQ(common.CopyItem(clip().get(), "x", host.get()), nullptr) << "a clip made in code has no symbol";
}

// Order is kept: of 3, 1, 3, 2, 1 the later 3 and 1 are dropped. Clips are compared by pointer, so
// two separate clips that look alike both stay.
TEST_F(CommonTest, FilterArrayKeepsFirstOccurrences) {
    EXPECT_EQ(Common::filterArray(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
    auto a = clip(), b = clip();
    EXPECT_EQ(Common::filterArray(std::vector<stage::ClipPtr>{b, a, b}), (std::vector<stage::ClipPtr>{b, a}));
}

TEST_F(CommonTest, DisplayOperations) {
    common.SetMcEnable(nullptr, true);
    EXPECT_THAT(log, ElementsAre("mc in setmcenable is null"));
    auto a = clip(3), b = clip(3);
    std::vector<stage::ClipPtr> list{a, nullptr, b};
    common.SetArrayEnable(list, false);
    EXPECT_FALSE(a->takesPointer());
    EXPECT_FALSE(b->pointerChildren());
    // The null entry adds the second log line, and the clips on both sides of it are still
    // disabled.
    EXPECT_EQ(log.size(), 2u);

    common.SetMcsFrame(std::vector<stage::ClipPtr>{a, b}, 3);
    EXPECT_EQ(b->frame(), 3);
    EXPECT_FALSE(b->playing());

    // The home position is a field named "pos" on the clip itself; b has none, so ResetBtnPos
    // passes it over.
    a->fields().set("pos", stage::Point{5, 6});
    a->setPosition(50, 60);
    b->setPosition(7, 8);
    common.ResetBtnPos(std::vector<stage::ClipPtr>{a, b});
    EXPECT_EQ(a->x(), 5);
    EXPECT_EQ(a->y(), 6);
    EXPECT_EQ(b->x(), 7) << "no home position: left where it is";

    auto parent = clip();
    parent->addChild(a);
    parent->addChild(b);
    // The children go from [a, b] to [b, a].
    common.SetTop(a.get());
    EXPECT_EQ(parent->indexOf(a.get()), 1);
    // Raised above its siblings, but not above the standard buttons.
    auto check = clip(2, "btnCheck");
    parent->addChild(check);
    // Puts the check button at the bottom, giving [check, b, a]. Raising b then has to lift the
    // button too, which ends as [a, b, check].
    parent->moveChild(check.get(), 0);
    common.SetTop(b.get());
    EXPECT_EQ(parent->indexOf(b.get()), 1);
    EXPECT_EQ(parent->indexOf(check.get()), 2) << "a dragged item may bury the check button";
    common.ClearMcChildren(parent.get());
    EXPECT_EQ(parent->childCount(), 0);

    // a has left its parent but is still held by the test, and the filter and tint calls need no
    // parent.
    common.creatFilter(a.get());
    ASSERT_EQ(a->glows().size(), 1u);
    const stage::Glow& glow = a->glows()[0];
    EXPECT_EQ(glow.color, 0xFF0000u);
    EXPECT_EQ(glow.blurX, 20);
    EXPECT_EQ(glow.blurY, 20);
    EXPECT_EQ(glow.strength, 2);
    EXPECT_FALSE(glow.inner);
    common.removFilter(a.get());
    EXPECT_TRUE(a->glows().empty());

    stage::Tint faded;
    faded.alphaMultiplier = 0.5;
    a->setTint(faded);
    // The colour replaces the picture's own: the red multiplier drops to 0 and the offsets take
    // the bytes of 0x12AB34, so red is 0x12, green 0xAB and blue 0x34. The alpha multiplier set
    // before stays at 0.5.
    common.SetColor(a.get(), 0x12AB34);
    const stage::Tint& ct = a->tint();
    EXPECT_EQ(ct.alphaMultiplier, 0.5);
    EXPECT_EQ(ct.redMultiplier, 0);
    EXPECT_EQ(ct.redOffset, 0x12);
    EXPECT_EQ(ct.greenOffset, 0xAB);
    EXPECT_EQ(ct.blueOffset, 0x34);
}

TEST_F(CommonTest, NavigationRequestsBubble) {
    auto menu = clip(), activity = clip();
    menu->addChild(activity);
    std::vector<std::string> seen;
    // Listening on the parent shows that the event bubbles, while its target is still the activity
    // that was passed in.
    menu->listen(Vemora::CustomEvent::ReturnToIndexEvent, [&](stage::Event& e) {
        EXPECT_EQ(e.target(), activity.get());
        seen.push_back(e.type());
    });
    menu->listen(Vemora::CustomEvent::LoadSwf, [&](stage::Event& e) {
        // A checked cast, so an event of the wrong class fails the test instead of being read as a
        // MsgEvent.
        auto* msg = dynamic_cast<Vemora::MsgEvent*>(&e);
        ASSERT_NE(msg, nullptr);
        seen.push_back(msg->param().url);
    });
    common.Back(activity.get());
    common.LoadGameOrTanmi("tanmi2", activity.get());
    EXPECT_THAT(seen, ElementsAre("ReturnToIndexEvent", "tanmi2"));
}

}  // namespace
}  // namespace tally::enginetest
