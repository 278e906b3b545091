/*
 * Drives a Codes::Index shell through clicks, dispatched events and simulated stage time, then
 * checks the pictures, sounds, folders and loaded menus that result. The fixture builds the
 * shell's children by hand and writes a few lesson menus to a content root, and adding the shell
 * to the stage starts it. Clicks act at once, but a menu loads only when the stage ticks, so tests
 * that need a loaded menu click first and tick afterwards. The shell, the shared folder settings
 * and the recording host carry state from step to step within a test.
 */
#include <gmock/gmock.h>

#include "Codes/Index.h"
#include "Vemora/CustomEvent.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

using ::testing::ElementsAre;

// Keeps requests in order instead of acting on them, so a test can check both their values and
// their number. The empty check in fullScreen() matters because back() on an empty vector is
// undefined; before any request the answer is false.
class RecordingApp : public stage::AppHost {
public:
    void setFullScreen(bool on) override { fullScreenRequests.push_back(on); }
    bool fullScreen() const override { return !fullScreenRequests.empty() && fullScreenRequests.back(); }
    void quit() override { ++quits; }
    std::vector<bool> fullScreenRequests;
    int quits = 0;
};

// The shell with the named children of the start module, built in code;
// lesson menus on disk are plain clips.
class ShellTest : public EngineTest {
protected:
    // The order matters: the host is set before the shell joins the stage, because the full-screen
    // request comes at the start, and the children must already be there to be given their
    // captions and frames.
    void SetUp() override {
        EngineTest::SetUp();
        root = makeContentRoot(1);
        stage.setAppHost(&app);
        // These are the lessons behind the first and last button of each page. Every other lesson
        // lacks a menu, which the missing-menu test relies on. The folder spelling must match the
        // shell's lesDir.
        for (int n : {1, 14, 15, 28})
            writeClipModule(root / "Volume6" / ("lession" + std::to_string(n)) / "caidan.tmod", 1);
        // The same fourteen buttons serve both pages, so a button alone does not identify a
        // lesson.
        for (int i = 0; i < 14; ++i) button("btn" + std::to_string(i));
        button("btnPage0");
        button("btnPage1");
        button("btnExit");
        for (int page = 0; page < 2; ++page) {
            auto caption = clip(1, "mc");
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            caption->addChild(txt);
            auto holder = clip(1, "mc" + std::to_string(page));
            holder->addChild(caption);
            anime->addChild(holder);
        }
        for (const auto& c : {menuPicture, anime, lesContainer, cover, logo}) shell->addChild(c);
        // Hidden beforehand, so that a visible cover after the start shows that the shell revealed
        // it.
        cover->setVisible(false);
        stage.addChild(shell);  // the start
    }
    void TearDown() override {
        // app is destroyed before the base part of the fixture, so the stage must let go of it
        // first.
        stage.setAppHost(nullptr);
        EngineTest::TearDown();
    }
    void button(const std::string& name) {
        auto b = clip(1, name);
        shell->addChild(b);
    }
    void clickChild(const std::string& name) { dispatchClick(*shell->childByName(name)); }
    // Follows the mcN, mc, txt nesting built in SetUp. The cast is unchecked and holds only
    // because SetUp puts a TextField there.
    std::string captionText(int page) const {
        auto holder = anime->childByName("mc" + std::to_string(page));
        return std::static_pointer_cast<stage::TextField>(holder->childByName("mc")->childByName("txt"))
            ->text();
    }

    std::filesystem::path root;
    RecordingApp app;
    std::shared_ptr<Codes::Index> shell = std::make_shared<Codes::Index>(nullptr);
    // These initialisers run when the fixture is constructed, before SetUp, so clip() must not
    // depend on anything prepared there.
    stage::ClipPtr menuPicture = clip(66, "mcMenu"), anime = clip(36, "mcAnime"),
                   lesContainer = clip(1, "lesContainer"), cover = clip(1, "mcIntro"),
                   logo = clip(1, "mcLogo");
};

TEST_F(ShellTest, StartsFullScreenWithTheVolumeFoldersCaptionsAndCover) {
    EXPECT_THAT(app.fullScreenRequests, ElementsAre(true));
    EXPECT_EQ(shell->lesDir, "Volume6/lession");
    EXPECT_EQ(common.contentDir, "Volume6/");
    EXPECT_EQ(common.mainDir, "");
    EXPECT_EQ(captionText(0), "6-1");
    EXPECT_EQ(captionText(1), "6-2");
    EXPECT_EQ(menuPicture->frame(), 6);
    EXPECT_FALSE(menuPicture->playing());
    EXPECT_FALSE(logo->visible());
    EXPECT_TRUE(cover->visible());
    EXPECT_EQ(shell->btnLes.size(), 14u);
    EXPECT_EQ(shell->btnPages.size(), 2u);

    // Brackets the cover's delay: it still shows at 990 ms and is gone one frame later, when the
    // animation has moved from frame 1 to 2.
    stage.advance(990);
    EXPECT_TRUE(cover->visible());
    EXPECT_EQ(anime->frame(), 1);
    EXPECT_FALSE(anime->playing()) << "the animation waits under the cover";
    stage.advance(stage.frameDurationMs());
    EXPECT_FALSE(cover->visible());
    EXPECT_EQ(anime->frame(), 2);
    EXPECT_TRUE(anime->playing());
    stage.advance(5000);
    EXPECT_EQ(anime->frame(), 36) << "and holds its last frame";
    EXPECT_FALSE(logo->visible());
}

TEST_F(ShellTest, LessonNumberComesFromButtonAndPageAndMainDirIsSetAtOnce) {
    struct Case {
        int page, button, lesson;
    };
    // The lesson is page * 14 + button + 1: page 1 with button 0 gives 15, and with button 13
    // gives 28.
    for (Case c : {Case{0, 0, 1}, Case{0, 13, 14}, Case{1, 0, 15}, Case{1, 13, 28}}) {
        clickChild("btnPage" + std::to_string(c.page));
        clickChild("btn" + std::to_string(c.button));
        const std::string folder = "Volume6/lession" + std::to_string(c.lesson) + "/";
        EXPECT_EQ(common.mainDir, folder) << "before the menu has loaded";
        ASSERT_TRUE(shell->ldMenu);
        EXPECT_EQ(shell->ldMenu->path(), folder + "caidan.tmod");
        EXPECT_FALSE(shell->ldMenu->loaded());
        EXPECT_FALSE(logo->visible());
        stage.tick();
        EXPECT_TRUE(shell->ldMenu->loaded());
        EXPECT_TRUE(logo->visible()) << "shown once the menu has loaded";
        // The loop reuses one shell, so the menu and logo are reset; otherwise the next case would
        // find the logo already visible before its own menu loads.
        shell->UnloadMenu();
        shell->SetLogo(false);
    }
}

TEST_F(ShellTest, PageButtonsTurnThePictureAndClickThroughLessonOne) {
    clickChild("btnPage1");
    EXPECT_EQ(shell->crtPage, 1);
    EXPECT_EQ(menuPicture->frame(), 66);
    EXPECT_EQ(common.mainDir, "Volume6/lession1/");
    // The sound path is built from mainDir with the ".." left in, so it shows that lesson 1 was
    // set before the sound was played.
    EXPECT_THAT(sound.played(), ElementsAre("Volume6/lession1/../Shared/Sounds/Sd_DJ.mp3"));
    clickChild("btnPage1");  // the page shown: the same again
    EXPECT_EQ(menuPicture->frame(), 66);
    EXPECT_EQ(sound.played().size(), 2u);
    clickChild("btnPage0");
    EXPECT_EQ(shell->crtPage, 0);
    EXPECT_EQ(menuPicture->frame(), 6);
    EXPECT_FALSE(menuPicture->playing());
}

TEST_F(ShellTest, ReturnToHomeClosesTheMenuAndKeepsThePage) {
    clickChild("btnPage1");
    clickChild("btn13");
    stage.tick();
    stage::ClipPtr menuRoot = shell->ldMenu->content();
    ASSERT_TRUE(menuRoot);
    // Taken before the event, since closing the menu unloads the module and the test still has to
    // ask whether its scope is open.
    auto scope = menuRoot->scope();

    stage::Event home(Vemora::CustomEvent::ReturnToHome, true);
    menuRoot->dispatch(home);
    EXPECT_FALSE(scope->open()) << "the menu module is unloaded";
    EXPECT_EQ(lesContainer->childCount(), 0);
    EXPECT_FALSE(logo->visible());
    EXPECT_EQ(sound.played().back(), "Volume6/lession28/../Shared/Sounds/Sd_DJ.mp3");
    EXPECT_EQ(menuPicture->frame(), 66);
    EXPECT_EQ(common.mainDir, "Volume6/lession28/") << "still the lesson last opened";
}

TEST_F(ShellTest, LogoFollowsTheMenuRequests) {
    clickChild("btn0");
    stage.tick();
    stage::ClipPtr menuRoot = shell->ldMenu->content();
    // Hide comes first because the logo is visible once the menu has loaded, so both events cause
    // a real change.
    for (const auto& [type, visible] : std::vector<std::pair<const char*, bool>>{
             {Vemora::CustomEvent::HideLogo, false}, {Vemora::CustomEvent::ShowLogo, true}}) {
        stage::Event e(type, true);
        menuRoot->dispatch(e);
        EXPECT_EQ(logo->visible(), visible) << type;
    }
}

TEST_F(ShellTest, AMissingMenuLeavesAnEmptyLoaderAndTheBrowserUsable) {
    clickChild("btn4");  // lesson 5 has no menu here
    stage.tick();
    stage.tick();
    EXPECT_EQ(common.mainDir, "Volume6/lession5/");
    // The failed loader stays in the container, unloaded, until another lesson is opened.
    EXPECT_EQ(lesContainer->childCount(), 1);
    EXPECT_FALSE(shell->ldMenu->loaded());
    EXPECT_FALSE(logo->visible());
    EXPECT_TRUE(logged("module Volume6/lession5/caidan.tmod: file not found"));
    clickChild("btn0");
    stage.tick();
    EXPECT_TRUE(logo->visible());
}

TEST_F(ShellTest, ExitQuitsAtOnce) {
    // No tick follows the click, so the quit request has to be made while the click is being
    // dispatched.
    clickChild("btnExit");
    EXPECT_EQ(app.quits, 1);
}

}  // namespace
}  // namespace tally::enginetest
