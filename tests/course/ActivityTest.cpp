/*
 * Checks what an activity does when it is put on the stage and when its standard buttons are
 * clicked. A probe activity with all the buttons writes its start and its operations into a list
 * owned by the fixture, and the fixture adds the events that reach the menu to the same list. One
 * list therefore shows both what happened and in what order. Sounds are read from the test kit's
 * recorder.
 */
#include <gmock/gmock.h>

#include "Codes/Activity.h"
#include "Codes/activities/Kinds.h"
#include "Vemora/CustomEvent.h"
#include "Vemora/MsgEvent.h"
#include "engine/EngineTestKit.h"

namespace tally::enginetest {
namespace {

using Codes::ActivityKind;
using Codes::StdButton;
using ::testing::ElementsAre;

// The standard buttons and labels of the kind of modules `module`.
ActivityKind standard(const char* module) {
    // The result is used without a check, so `module` must be the name of a known kind.
    return Codes::findCourseKind(module)->standard;
}

// A controller of the kind given, with every standard button as a child,
// recording its start and its operations.
class Probe : public Codes::Activity {
public:
    // `calls` is not owned and must outlive the probe.
    Probe(ActivityKind kind, std::vector<std::string>* calls)
        : Activity(frames(1), std::move(kind)), calls_(calls) {
        // Every button is there whatever the kind asks for, so a button outside the kind's set can
        // be clicked and shown to do nothing.
        for (const char* n : {"btnIntro", "btnReturn", "btnRestart", "btnCheck", "btnPrev", "btnNext"}) {
            auto b = clip(2, n);
            b->stop();
            addChild(b);
        }
    }
    // Sends the event straight to the button, with no pointer position or hit test. The name must
    // be that of an existing child.
    void click(const char* name) {
        stage::PointerEvent e(stage::events::kClick, true, {}, false);
        childByName(name)->dispatch(e);
    }

protected:
    // Records crtLes too, which shows that it is already set when InitGame runs.
    void InitGame() override { calls_->push_back("InitGame " + crtLes); }
    void Restart() override { calls_->push_back("Restart"); }
    void Check() override { calls_->push_back("Check"); }

private:
    std::vector<std::string>* calls_;
};

class ActivityTest : public EngineTest {
protected:
    std::shared_ptr<Probe> make(ActivityKind kind) {
        return std::make_shared<Probe>(std::move(kind), &calls);
    }
    void watch(stage::Node& menu) {
        // The cast relies on LoadSwf being sent as a MsgEvent; the target module is in its url.
        menu.listen(Vemora::CustomEvent::LoadSwf, [this](stage::Event& e) {
            calls.push_back("LoadSwf " + static_cast<Vemora::MsgEvent&>(e).param().url);
        });
        menu.listen(Vemora::CustomEvent::ReturnToIndexEvent,
                    [this](stage::Event&) { calls.push_back("ReturnToIndexEvent"); });
    }
    std::vector<std::string> calls;
};

TEST_F(ActivityTest, StartsOnceThoughItsRootIsAttachedTwice) {
    common.mainDir = "Volume6/lession4/";
    auto loader = clip(), host = clip();
    stage.addChild(loader);
    stage.addChild(host);
    auto game1 = make(standard("game1"));
    EXPECT_FALSE(game1->started());
    loader->addChild(game1);  // attached in its loader
    host->addChild(game1);    // moved into the menu's host
    // Taking the host off the stage and putting it back attaches the activity yet again, still
    // without a second start.
    stage.removeChild(host.get());
    stage.addChild(host);
    EXPECT_THAT(calls, ElementsAre("InitGame Game1"));
    EXPECT_EQ(game1->crtLes, "Game1");
    EXPECT_THAT(sound.played(), ElementsAre("Volume6/lession4/../Shared/Sounds/Game_Title.mp3"));

    // Had each attachment wired the buttons anew, one click would record Check several times.
    game1->click("btnCheck");
    EXPECT_THAT(calls, ElementsAre("InitGame Game1", "Check")) << "each button is wired once";
}

TEST_F(ActivityTest, ChainHeadsPlayTheirTitleOthersOnlyStopTheNarration) {
    const std::vector<std::pair<const char*, std::string>> heads = {
        {"qingjing", "Qingjing"}, {"tanmi1", "TanMi"}, {"game1", "Game"}, {"baobao", "Baobao"}};
    for (const auto& [module, title] : heads) {
        stage.addChild(make(standard(module)));
        EXPECT_EQ(sound.played().back(), "../Shared/Sounds/" + title + "_Title.mp3");
    }
    // Gives the following modules a narration to stop. As they play nothing themselves, this intro
    // stays the last sound played, and the last event is its stop.
    common.PlayIntro(true, "Game1");
    for (const char* module : {"tanmi2", "game2", "game3", "game4", "game5"}) {
        stage.addChild(make(standard(module)));
        EXPECT_EQ(sound.played().back(), "Sounds/Game1_Intro.mp3");
    }
    EXPECT_EQ(sound.events().back(), "stop Sounds/Game1_Intro.mp3");
}

TEST_F(ActivityTest, ChainsAndButtonSets) {
    struct Case {
        ActivityKind kind;
        std::vector<std::string> clicks;  // after a click on every button in turn
    };
    // A button outside the kind's set adds no entry: qingjing answers five clicks with the return
    // alone. Adding Next to game4 makes it lead on to game5.
    const std::vector<Case> cases = {
        {standard("qingjing"), {"ReturnToIndexEvent"}},
        {standard("tanmi1"), {"ReturnToIndexEvent", "Restart", "LoadSwf tanmi2"}},
        {standard("tanmi2"), {"ReturnToIndexEvent", "Restart", "LoadSwf tanmi1"}},
        {standard("game2"), {"ReturnToIndexEvent", "Restart", "Check", "LoadSwf game1", "LoadSwf game3"}},
        {standard("game4"), {"ReturnToIndexEvent", "Restart", "Check", "LoadSwf game3"}},
        {standard("game4").with({StdButton::Next}),
         {"ReturnToIndexEvent", "Restart", "Check", "LoadSwf game3", "LoadSwf game5"}},
        {standard("game5"), {"ReturnToIndexEvent", "Restart", "Check", "LoadSwf game4"}},
        {standard("baobao").without({StdButton::Check}), {"ReturnToIndexEvent", "Restart"}},
    };
    for (const auto& c : cases) {
        auto menu = clip();
        watch(*menu);
        stage.addChild(menu);
        auto activity = make(c.kind);
        menu->addChild(activity);
        // Drops the InitGame entry made by attaching the activity, so that only the clicks are
        // compared.
        calls.clear();
        for (const char* n : {"btnReturn", "btnRestart", "btnCheck", "btnPrev", "btnNext"})
            activity->click(n);
        EXPECT_EQ(calls, c.clicks) << c.kind.label;
    }
}

}  // namespace
}  // namespace tally::enginetest
