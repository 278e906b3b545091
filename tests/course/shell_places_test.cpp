// Where the shell's own buttons stand, against every built module: the logo
// covers no standard button of any activity and no button of a lesson menu,
// the exit button keeps a child's hand's width (kExitClearance stage px)
// from every one of them, so that no press meant for a standard button
// quits the course, and it lies above the lesson layer, so that it answers
// from every state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Codes/Registry.h"
#include "engine/BuiltLessonTest.h"
#include "stage/Clip.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TALLY_BINARY_DIR) / "content";
constexpr double kExitClearance = 120;

// The gap between two boxes: 0 when they touch or overlap.
double gap(const stage::Rect& a, const stage::Rect& b) {
    const double dx = std::max({0.0, b.x - a.right(), a.x - b.right()});
    const double dy = std::max({0.0, b.y - a.bottom(), a.y - b.bottom()});
    return std::hypot(dx, dy);
}

TEST(ShellGap, OfBoxes) {
    const stage::Rect a{0, 0, 10, 10};
    EXPECT_EQ(gap(a, {5, 5, 10, 10}), 0);
    EXPECT_EQ(gap(a, {30, 0, 10, 10}), 20);
    EXPECT_EQ(gap(a, {0, -40, 10, 10}), 30);
    EXPECT_EQ(gap(a, {13, 14, 1, 1}), 5);
}

class ShellPlaces : public ::testing::Test {
protected:
    void SetUp() override { Codes::registerClasses(registry); }

    stage::ClipPtr root(const fs::path& file) { return roots.root(file); }

    // Must stay declared before roots, which is constructed from it: members are initialised in
    // the order of their declaration. SetUp fills it before any module is opened.
    module::ClassRegistry registry;
    enginetest::ModuleRoots roots{registry};
};

TEST_F(ShellPlaces, LogoAndExitStandClearOfEveryModulesButtons) {
    auto shell = root(kContent / "start.tmod");
    ASSERT_TRUE(shell);
    auto logo = shell->childByName("mcLogo"), exit = shell->childByName("btnExit");
    ASSERT_TRUE(logo && exit);
    const auto& children = shell->children();
    auto indexOf = [&](const stage::NodePtr& n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    EXPECT_GT(indexOf(exit), indexOf(shell->childByName("lesContainer")))
        << "the exit button lies below the lesson layer";

    const std::vector<std::string> activityButtons = {"btnIntro", "btnReturn", "btnRestart",
                                                      "btnCheck", "btnPrev",   "btnNext"};
    const std::vector<std::string> menuButtons = {"a1", "a2", "a3", "a4", "btnBack", "mubiao"};
    const std::vector<std::string> browserButtons = {"btnPage0", "btnPage1", "btn0", "btn6", "btn7", "btn13"};
    auto holdClear = [&](const stage::ClipPtr& module, const std::vector<std::string>& names,
                         const std::string& where) {
        for (const auto& name : names) {
            auto button = module->childByName(name);
            if (!button) continue;
            EXPECT_FALSE(logo->bounds().intersects(button->bounds()))
                << "the logo covers " << where << " " << name;
            EXPECT_GE(gap(exit->bounds(), button->bounds()), kExitClearance)
                << "the exit button stands near " << where << " " << name;
        }
    };
    holdClear(shell, browserButtons, "the browser's");

    int modules = 0;
    for (const auto& lesson : fs::directory_iterator(kContent / "Volume6")) {
        if (lesson.path().filename().string().rfind("lession", 0) != 0) continue;
        for (const auto& file : fs::directory_iterator(lesson.path())) {
            if (file.path().extension() != ".tmod") continue;
            auto module = root(file.path());
            if (!module) continue;
            const bool menu = file.path().stem() == "caidan";
            holdClear(module, menu ? menuButtons : activityButtons,
                      fs::relative(file.path(), kContent).string() + "'s");
            ++modules;
        }
    }
    EXPECT_GT(modules, 28) << "no built lesson modules in " << kContent;
}

}  // namespace
}  // namespace tally
