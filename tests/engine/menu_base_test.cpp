/*
 * Drives a lesson menu by clicks and by load requests sent from the running activity, and checks
 * what the host clip holds, which sounds play and what the shell is asked for. The fixture nests
 * host in container, container in menuRoot and menuRoot in the shell, with the six buttons beside
 * the container. A click or a LoadSwf request only starts a load; the stage must tick before the
 * new activity stands in the host. common.Back then leads from the activity to the menu again.
 */
#include <gmock/gmock.h>

#include "Vemora/CustomEvent.h"
#include "Vemora/MenuBase.h"
#include "Vemora/MsgEvent.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;
using Vemora::CustomEvent;

// A lesson menu built in code under a stand-in shell that records the
// menu's requests, with activity modules of lesson 3 on disk.
class MenuBaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto root = makeContentRoot(3);
        // game2 is absent from this list, and AMissingActivityLeavesTheOneShown relies on that.
        for (const char* m : {"qingjing", "tanmi1", "tanmi2", "game1", "game3", "baobao"})
            writeClipModule(root / "Volume6" / "lession3" / (std::string(m) + module::kModuleSuffix), 1);
        // Paths are made by putting a name straight behind this, so it ends in a slash. It must be
        // set before InitGame, whose introduction sound already carries it.
        common.mainDir = "Volume6/lession3/";
        double x = 0;
        for (const char* n : {"a1", "a2", "a3", "a4", "btnBack", "mubiao"}) {
            auto c = clip(1, n);
            c->addChild(square(50));
            // The first button lands at x 60 and the sixth at 360. The step is wider than the
            // squares of 50, so neighbours do not overlap and a click meets one button.
            c->setX(x += 60);
            menuRoot->addChild(c);
        }
        container->addChild(host);
        menuRoot->addChild(container);
        shell->addChild(menuRoot);
        stage.addChild(shell);
        // Listening starts before InitGame, so a request made during set-up is recorded too. Tests
        // that compare the whole list therefore clear it first.
        for (const char* type : {CustomEvent::ShowLogo, CustomEvent::HideLogo, CustomEvent::ReturnToHome})
            shell->listen(type, [this](stage::Event& e) { requests.push_back(e.type()); });
        // The menu is handed only the container, while the entries it prepares are the container's
        // siblings. The container must therefore hang under menuRoot before this call.
        menu->InitGame(container);
    }
    // Counts from 1, as the child names do, while the index field counts from 0: entry(3) is a3
    // with index 2.
    stage::Node& entry(int n) { return *menuRoot->childByName("a" + std::to_string(n)); }
    // The activity's root clip shown in the host (the one child after a load).
    stage::ClipPtr shown() const {
        // Gives null for an empty host, for a child that is no clip, and also while the host holds
        // two children, the old activity and a pending loader.
        return host->childCount() == 1 ? std::dynamic_pointer_cast<stage::Clip>(host->childAt(0)) : nullptr;
    }
    // Needs a fully loaded activity as the sender, because shown() is dereferenced. Tick the stage
    // after a load before calling this.
    void request(const std::string& url) {
        Vemora::MsgEvent e(CustomEvent::LoadSwf, {url}, true);
        shown()->dispatch(e);
    }

    stage::ClipPtr shell = clip(1, "shell"), menuRoot = clip(), container = clip(1, "container"),
                   host = clip(1, "host");
    std::shared_ptr<Vemora::MenuBase> menu = std::make_shared<Vemora::MenuBase>();
    std::vector<std::string> requests;
};

TEST_F(MenuBaseTest, OpensWithTheIntroductionAndTheActivityAreaHidden) {
    EXPECT_EQ(menu->crtLes, "Caidan");
    EXPECT_FALSE(container->visible());
    EXPECT_THAT(sound.played(), ElementsAre("Volume6/lession3/Sounds/Caidan_Intro.mp3"));
    for (int i = 0; i < 4; ++i) {
        // The default of -1 keeps a missing field from passing as the index 0 of the first entry.
        EXPECT_EQ(entry(i + 1).fields().get<int>("index", -1), i);
        EXPECT_EQ(entry(i + 1).fields().get<std::string>("path"), Vemora::MenuBase::paths[i]);
    }
}

TEST_F(MenuBaseTest, EntriesLoadTheirModuleAndAskForTheLogo) {
    const std::vector<std::pair<std::string, std::string>> logo = {
        {"qingjing", "ShowLogo"}, {"tanmi1", "ShowLogo"}, {"game1", "HideLogo"}, {"baobao", "HideLogo"}};
    for (int i = 0; i < 4; ++i) {
        requests.clear();
        log.clear();
        clickOn(entry(i + 1));
        EXPECT_THAT(requests, ElementsAre(logo[i].second)) << logo[i].first;
        const std::string path = "Volume6/lession3/" + logo[i].first;
        // Both lines are written by the click, before any tick: first the path without the suffix,
        // then the module file, such as game1 and then game1.tmod.
        EXPECT_THAT(log, ElementsAre(path, path + ".tmod"));
        stage.tick();
        ASSERT_TRUE(shown()) << logo[i].first;
        EXPECT_EQ(common.tmpLoader->path(), path + ".tmod");
        EXPECT_TRUE(container->visible());
        // Back to the menu, so the next entry is reachable.
        common.Back(shown().get());
    }
}

TEST_F(MenuBaseTest, NextActivityReplacesTheOldOneOnlyOnceLoaded) {
    clickOn(entry(2));
    stage.tick();
    stage::ClipPtr tanmi1 = shown();
    ASSERT_TRUE(tanmi1);
    auto tanmi1Scope = tanmi1->scope();
    sound.last()->stop();

    request("tanmi2");
    EXPECT_EQ(sound.events().back(), "stopall");
    ASSERT_EQ(host->childCount(), 2) << "the old activity and the new, still empty loader";
    // The loader is added behind the old activity, so place 0 stays with the old clip until the
    // tick completes the load.
    EXPECT_EQ(host->childAt(0), tanmi1);
    EXPECT_TRUE(tanmi1->onStage());

    stage.tick();
    ASSERT_TRUE(shown());
    EXPECT_NE(shown(), tanmi1);
    EXPECT_EQ(common.tmpLoader->path(), "Volume6/lession3/tanmi2.tmod");
    EXPECT_FALSE(tanmi1->onStage());
    EXPECT_TRUE(tanmi1Scope->open()) << "taken out of the display, not unloaded";
}

// Two presses within one frame: the later one wins, whichever order the
// loads finish in the frame, and the logo follows the later press too.
TEST_F(MenuBaseTest, TheLaterOfTwoPressesInOneFrameWins) {
    clickOn(entry(1));
    clickOn(entry(3));
    // One tick serves both pending loads. If both activities stayed in the host, shown() would be
    // null and the next line would fail.
    stage.tick();
    ASSERT_TRUE(shown()) << "the host holds " << host->childCount() << " children";
    EXPECT_EQ(common.tmpLoader->path(), "Volume6/lession3/game1.tmod");
    EXPECT_EQ(requests.back(), CustomEvent::HideLogo);
    // The same between a next request and a previous one of one activity.
    stage::ClipPtr game = shown();
    // The sender is kept in a variable because the first request leaves two children in the host,
    // so shown() would give null for the second.
    for (const char* url : {"game3", "game1"}) {
        Vemora::MsgEvent e(CustomEvent::LoadSwf, {url}, true);
        game->dispatch(e);
    }
    stage.tick();
    ASSERT_TRUE(shown());
    EXPECT_EQ(common.tmpLoader->path(), "Volume6/lession3/game1.tmod");
}

TEST_F(MenuBaseTest, RequestsHideTheLogoAndTheFirstExplorationShowsItAgain) {
    clickOn(entry(2));
    stage.tick();
    // Each list is the full sequence for one request. Hiding comes first even for tanmi1, which
    // then adds ShowLogo, so swapping the two would fail.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"tanmi2", {"HideLogo"}}, {"tanmi1", {"HideLogo", "ShowLogo"}}, {"game3", {"HideLogo"}}};
    for (const auto& [url, logo] : cases) {
        requests.clear();
        request(url);
        EXPECT_EQ(requests, logo) << url;
        stage.tick();
    }
}

TEST_F(MenuBaseTest, AMissingActivityLeavesTheOneShown) {
    clickOn(entry(3));
    stage.tick();
    stage::ClipPtr game1 = shown();
    request("game2");  // no such module
    stage.tick();
    // The second tick shows that the state is settled: the failed loader remains as second child
    // and does not push game1 out.
    stage.tick();
    ASSERT_EQ(host->childCount(), 2);
    EXPECT_EQ(host->childAt(0), game1);
    EXPECT_TRUE(container->visible());
    EXPECT_TRUE(logged("module Volume6/lession3/game2.tmod: file not found"));
}

TEST_F(MenuBaseTest, ReturnUnloadsTheActivitySilencesAllAndHidesTheArea) {
    clickOn(entry(1));
    stage.tick();
    stage::ClipPtr qingjing = shown();
    auto scope = qingjing->scope();
    // Fetched before Back, which plays a sound of its own and would make that one the last.
    auto title = sound.last();  // the narration of the moment
    requests.clear();

    common.Back(qingjing.get());
    EXPECT_FALSE(scope->open()) << "the remembered module is unloaded";
    EXPECT_FALSE(container->visible());
    EXPECT_THAT(requests, ElementsAre("ShowLogo"));
    const auto& ev = sound.events();
    ASSERT_GE(ev.size(), 3u);
    // The order matters as much as the events: a global stop after the play would silence the
    // sound that greets the return.
    EXPECT_THAT(
        std::vector<std::string>(ev.end() - 3, ev.end()),
        ElementsAre("stop " + title->path(), "stopall", "play Volume6/lession3/../Shared/Sounds/Sd_DJ.mp3"));
}

// The remembered module is the last one loaded with a completion action:
// after a cheer that is the cheer clip, so returning leaves the activity's
// own timelines and timers running while it is hidden (its sounds are
// silenced by the global stop).
TEST_F(MenuBaseTest, ReturnAfterACheerUnloadsTheCheerNotTheActivity) {
    clickOn(entry(3));
    stage.tick();
    stage::ClipPtr game1 = shown();
    common.contentDir = "Volume6/";
    common.ShowCheer(true, game1.get(), nullptr);
    stage.tick();
    // Without this precondition the rest would only repeat the ordinary return. Just the start of
    // the file name is compared.
    ASSERT_NE(common.tmpLoader->path().find("Shared/Swfs/dui"), std::string::npos);
    common.Back(game1.get());
    EXPECT_TRUE(game1->scope()->open());
    EXPECT_FALSE(container->visible());
}

TEST_F(MenuBaseTest, BackAsksTheShellAndObjectivesStartWithTheLeadIn) {
    requests.clear();
    clickOn(*menuRoot->childByName("btnBack"));
    EXPECT_THAT(requests, ElementsAre("ReturnToHome"));

    clickOn(*menuRoot->childByName("mubiao"));
    EXPECT_EQ(sound.played().back(), "Volume6/lession3/../Shared/Sounds/Sd_Mubiao.mp3");
    clickOn(*menuRoot->childByName("mubiao"));  // again during the lead-in: from the start
    // Taken after the second click, so this is the restarted sound. The objectives follow from its
    // finish, not from the click.
    auto leadIn = sound.last();
    EXPECT_EQ(leadIn->path(), "Volume6/lession3/../Shared/Sounds/Sd_Mubiao.mp3");
    leadIn->finish();
    EXPECT_EQ(sound.played().back(), "Volume6/lession3/Sounds/Caidan_Mubiao.mp3");
}

TEST_F(MenuBaseTest, LivesOnThroughItsListenersAndDiesWithTheMenu) {
    std::weak_ptr<Vemora::MenuBase> weak = menu;
    menu.reset();
    ASSERT_FALSE(weak.expired()) << "the menu's clips keep their controller";
    clickOn(entry(2));
    stage.tick();
    EXPECT_TRUE(shown());
    // The fixture shares ownership of these clips, so taking menuRoot off the shell is not enough:
    // its own pointers must go too before the listeners, and the menu they hold, can die.
    shell->removeChild(menuRoot.get());
    menuRoot.reset();
    container.reset();
    host.reset();
    EXPECT_TRUE(weak.expired()) << "no cycle keeps it once the menu is gone";
}

}  // namespace
}  // namespace tally::enginetest
