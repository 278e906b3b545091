// The course's own feedback modules (Volume6/Shared/Swfs/, as the content
// builder made them into the build's content root), shown by an activity's
// check through the shared service: each one plays its own sound from its
// first frame, keeps the check button disabled, leaves at its last frame and
// leaves the narration alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "Vemora/Base.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

class FeedbackModulesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const fs::path root = fs::path(TALLY_BINARY_DIR) / "content";
        ASSERT_TRUE(fs::exists(root / "Volume6/Shared/Swfs/dui1.tmod"))
            << "no built content in " << root << " (build the `content` target)";
        module::ModuleEnvironment::current().contentRoot = root;
        common.contentDir = "Volume6/";
        common.mainDir = "Volume6/lession1/";
        check->stop();
        activity->addChild(check);
        stage.addChild(activity);
    }

    // Shows one feedback clip and follows it to its end; returns the module
    // it showed.
    std::string showOne(bool isCheer) {
        const size_t soundsBefore = sound.events().size();
        activity->ShowCheer(isCheer);
        const std::string path = log.back();
        SCOPED_TRACE(path);
        EXPECT_FALSE(check->takesPointer());

        stage.tick();  // the load completes: frame 1 is shown
        EXPECT_EQ(activity->childCount(), 2);
        auto loader = std::dynamic_pointer_cast<module::Loader>(activity->childAt(1));
        if (!loader || !loader->content()) {
            ADD_FAILURE() << "the clip did not load";
            return path;
        }
        auto clip = loader->content();
        const int frames = clip->frameCount();
        EXPECT_GE(frames, 24);
        EXPECT_LE(frames, 48);
        EXPECT_EQ(clip->frame(), 1);
        auto played =
            std::find_if(sound.events().begin() + static_cast<long>(soundsBefore), sound.events().end(),
                         [](const std::string& e) { return e.rfind("play embedded ", 0) == 0; });
        EXPECT_NE(played, sound.events().end()) << "no sound of its own on frame 1";

        for (int f = 2; f < frames; ++f) stage.tick();
        EXPECT_EQ(clip->frame(), frames - 1);
        EXPECT_EQ(loader->parent(), activity.get()) << "taken away before its last frame";
        EXPECT_FALSE(check->takesPointer());

        stage.tick();  // the last frame: taken away, the button live again
        EXPECT_EQ(activity->childCount(), 1);
        EXPECT_FALSE(loader->loaded());
        EXPECT_TRUE(check->takesPointer());
        EXPECT_TRUE(check->pointerChildren());
        return path;
    }

    std::shared_ptr<Vemora::Base> activity = std::make_shared<Vemora::Base>(frames(1));
    stage::ClipPtr check = clip(2, "btnCheck");
};

TEST_F(FeedbackModulesTest, EveryClipPlaysItsOwnSoundAndLeavesAtItsLastFrame) {
    common.PlayIntro(true, "Game1");
    auto narration = sound.last();

    std::map<std::string, int> shown;
    for (int i = 0; i < 40 && shown.size() < 6; ++i) {
        ++shown[showOne(true)];
        ++shown[showOne(false)];
        if (HasFailure()) break;
    }
    std::vector<std::string> names;
    for (const auto& [path, count] : shown) names.push_back(path);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Volume6/Shared/Swfs/cuo1.tmod", "Volume6/Shared/Swfs/cuo2.tmod",
                                        "Volume6/Shared/Swfs/dui1.tmod", "Volume6/Shared/Swfs/dui2.tmod",
                                        "Volume6/Shared/Swfs/dui3.tmod", "Volume6/Shared/Swfs/dui4.tmod"}));

    EXPECT_TRUE(narration->playing()) << "a feedback clip stopped the narration";
    EXPECT_EQ(std::count(sound.events().begin(), sound.events().end(), "stopall"), 0);
}

}  // namespace
}  // namespace tally::enginetest
