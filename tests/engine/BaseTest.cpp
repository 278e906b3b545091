/*
 * Exercises Base, the activity class, as a menu and its buttons see it. The fixture hangs one
 * activity under a menu on the stage, and the menu's listeners turn the activity's load and return
 * events into a list of strings. A test sets crtLes, hooks a named button through AddBtnEvent and
 * clicks it, then reads what came out: sounds played or stopped, requests, or log lines. The name
 * of the button picks the behaviour, so the names used here are part of what is tested.
 */
#include <gmock/gmock.h>

#include "Vemora/Base.h"
#include "Vemora/CustomEvent.h"
#include "Vemora/MsgEvent.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::Base;

class BaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        menu->addChild(activity);
        stage.addChild(menu);
        // Both listeners write to one list, a load as its url and a return as its event type, so a
        // test can check the order between them.
        menu->listen(Vemora::CustomEvent::LoadSwf, [this](stage::Event& e) {
            requests.push_back(static_cast<Vemora::MsgEvent&>(e).param().url);
        });
        menu->listen(Vemora::CustomEvent::ReturnToIndexEvent,
                     [this](stage::Event& e) { requests.push_back(e.type()); });
    }
    // Two frames, stopped at once, so that a later frame change can only come from the handler
    // under test.
    stage::ClipPtr button(const std::string& name) {
        auto b = clip(2, name);
        b->stop();
        activity->addChild(b);
        return b;
    }

    stage::ClipPtr menu = clip();
    std::shared_ptr<Base> activity = std::make_shared<Base>(frames(1));
    std::vector<std::string> requests;
};

// The label is not simply stripped of its digits: Game10 gives Game, while Game11 keeps its own
// title.
TEST_F(BaseTest, TitleFoldsOnlyTheLabelItTakesFromCrtLes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TanMi1", "TanMi"},  {"TanMi2", "TanMi"},  {"Game1", "Game"},
        {"Game7", "Game"},    {"Game10", "Game"},   {"Qingjing", "Qingjing"},
        {"Baobao", "Baobao"}, {"Game11", "Game11"}, {"Caidan", "Caidan"},
    };
    for (const auto& [label, title] : cases) {
        activity->crtLes = label;
        activity->PlayTitle(true);
        EXPECT_EQ(sound.played().back(), "../Shared/Sounds/" + title + "_Title.mp3") << label;
    }
    activity->crtLes = "Game3";
    activity->PlayTitle(true, "TanMi2");
    EXPECT_EQ(sound.played().back(), "../Shared/Sounds/TanMi2_Title.mp3")
        << "an explicit label is never folded";
}

TEST_F(BaseTest, IntroButtonTogglesByItsFrame) {
    common.mainDir = "Volume6/lession3/";
    activity->crtLes = "TanMi2";
    auto intro = button("btnIntro");
    activity->AddBtnEvent(intro.get());

    dispatchClick(*intro);
    EXPECT_EQ(intro->frame(), 2);
    EXPECT_FALSE(intro->playing());
    EXPECT_THAT(sound.events(), ElementsAre("play Volume6/lession3/Sounds/TanMi2_Intro.mp3"));

    sound.last()->finish();  // it ended by itself: the button keeps frame 2
    EXPECT_EQ(intro->frame(), 2);
    // The handler reads the button's frame, not whether the sound still runs: on frame 2 a click
    // only goes back to frame 1, so the count of played sounds stays 1.
    dispatchClick(*intro);
    EXPECT_EQ(intro->frame(), 1);
    EXPECT_EQ(sound.played().size(), 1u);
}

TEST_F(BaseTest, RestartCutsTheNarrationWithTheClickBeforeItsOwnRestart) {
    activity->crtLes = "Game1";
    auto restart = button("btnRestart");
    std::vector<std::string> order;
    // The events are copied inside the restart operation, so the list holds just what happened
    // before it ran.
    activity->AddBtnEvent(restart.get(), [&] { order = sound.events(); });
    activity->PlayIntro(true);
    dispatchClick(*restart);
    EXPECT_THAT(order, ElementsAre("play Sounds/Game1_Intro.mp3", "stop Sounds/Game1_Intro.mp3",
                                   "play ../Shared/Sounds/Sd_DJ.mp3"));
}

TEST_F(BaseTest, NavigationButtons) {
    auto next = button("btnNext"), prev = button("btnPrev"), ret = button("btnReturn");
    activity->AddBtnEvent(next.get(), {}, "Game3");
    // No target is given here, so the click logs an empty url and adds no request.
    activity->AddBtnEvent(prev.get());
    activity->AddBtnEvent(ret.get());
    dispatchClick(*next);
    dispatchClick(*prev);
    dispatchClick(*ret);
    EXPECT_THAT(requests, ElementsAre("game3", "ReturnToIndexEvent"));
    EXPECT_THAT(log, ElementsAre("url is empty"));
}

TEST_F(BaseTest, CheckAndUnknownButtons) {
    auto check = button("btnCheck"), other = button("btnOther");
    int checks = 0;
    activity->AddBtnEvent(check.get());
    dispatchClick(*check);  // no check operation: nothing
    activity->AddBtnEvent(other.get(), [&] { ++checks; });
    dispatchClick(*other);
    activity->AddBtnEvent(nullptr, [&] { ++checks; });
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(sound.events().empty());
    EXPECT_TRUE(requests.empty());
}

TEST_F(BaseTest, ShowCheerDisablesTheCheckChildLookedUpAtTheCall) {
    makeContentRoot(2);
    module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    activity->ShowCheer(true);  // no btnCheck yet
    EXPECT_EQ(log.front(), "mc in setmcenable is null");
    auto check = button("btnCheck");
    activity->ShowCheer(false);
    EXPECT_FALSE(check->takesPointer());
    // Only the first 18 characters are compared, which leaves the rest of the file name open.
    EXPECT_EQ(log.back().substr(0, 18), "../Shared/Swfs/cuo");
}

}  // namespace
}  // namespace tally::enginetest
