/*
 * Checks how slash-separated paths select nodes in a small tree with unnamed nodes between the
 * named ones. `findAll` is judged by its matches and their order, `findFrontmost` by which single
 * match it prefers when some are hidden or reordered. Several clips share the name "btn", so most
 * expectations tell them apart by position.
 */
#include "automation/PathQuery.h"

#include <gtest/gtest.h>

#include "../stage/StageTestSupport.h"

namespace tally::automation {
namespace {

using stage::testing::boxClip;

// Writes each node as name@x, since x is unique to each clip in the tree: "btn@1 btn@6" means
// `btn1`, then `btn6`.
std::string names(const std::vector<stage::NodePtr>& nodes) {
    std::string out;
    for (const auto& n : nodes)
        out += (out.empty() ? "" : " ") + n->name() + "@" + std::to_string(int(n->x()));
    return out;
}

// stage
//   (unnamed loader)
//     (unnamed root)
//       panel@0 { btn@1, inner@2 { btn@3 } }
//       btn@4
//   top@5 { (unnamed) { btn@6 } }
struct PathTree : ::testing::Test {
    std::shared_ptr<stage::Stage> stage = std::make_shared<stage::Stage>(200, 200);
    stage::ClipPtr panel = boxClip("panel", 0, 0), btn1 = boxClip("btn", 1, 0),
                   inner = boxClip("inner", 2, 0), btn3 = boxClip("btn", 3, 0), btn4 = boxClip("btn", 4, 0),
                   top = boxClip("top", 5, 0), btn6 = boxClip("btn", 6, 0);
    // The order of adding is the drawing order, on which the expected lists and the front-most
    // results depend.
    PathTree() {
        auto loader = std::make_shared<stage::Container>();
        auto root = std::make_shared<stage::Clip>();
        stage->addChild(loader);
        loader->addChild(root);
        root->addChild(panel);
        panel->addChild(btn1);
        panel->addChild(inner);
        inner->addChild(btn3);
        root->addChild(btn4);
        stage->addChild(top);
        auto anonymous = std::make_shared<stage::Container>();
        top->addChild(anonymous);
        anonymous->addChild(btn6);
    }
};

TEST_F(PathTree, StepsSeeThroughUnnamedNodes) {
    // Only `btn4` matches: the unnamed loader and root take up no step, while the other buttons
    // lie below a named clip.
    EXPECT_EQ(names(findAll(*stage, "btn")), "btn@4");
    EXPECT_EQ(names(findAll(*stage, "panel/btn")), "btn@1");
    EXPECT_EQ(names(findAll(*stage, "top/btn")), "btn@6");
    EXPECT_EQ(names(findAll(*stage, "panel/inner/btn")), "btn@3");
    // Without a wildcard the first step must match at the top named level, and `inner` sits below
    // `panel`.
    EXPECT_EQ(names(findAll(*stage, "inner")), "");
    EXPECT_EQ(names(namedChildren(*stage)), "panel@0 btn@4 top@5");
}

TEST_F(PathTree, WildcardsMatchOneOrAnyLevels) {
    // `*` stands for exactly one named level, so `btn4` (none above it) and `btn3` (two above it)
    // are left out.
    EXPECT_EQ(names(findAll(*stage, "*/btn")), "btn@1 btn@6");
    EXPECT_EQ(names(findAll(*stage, "*")), "panel@0 btn@4 top@5");
    // `**` takes zero levels too, and lists every match once in drawing order.
    EXPECT_EQ(names(findAll(*stage, "**/btn")), "btn@1 btn@3 btn@4 btn@6");
    EXPECT_EQ(names(findAll(*stage, "**/inner/**/btn")), "btn@3");
    EXPECT_EQ(names(findAll(*stage, "panel/**")), "panel@0 btn@1 inner@2 btn@3");  // zero levels too
    // Two `**` in a row can reach the same button by several splits of the levels, yet each is
    // listed once.
    EXPECT_EQ(names(findAll(*stage, "**/**/btn")), "btn@1 btn@3 btn@4 btn@6");
}

TEST_F(PathTree, BadPathsMatchNothing) {
    // The first five contain an empty step, at the start, the end or in the middle; the last two
    // are well formed but name nothing in the tree.
    for (const char* path : {"", "/", "btn/", "/btn", "panel//btn", "nothing", "btn/btn"})
        EXPECT_EQ(findFrontmost(*stage, path), nullptr) << path;
}

TEST_F(PathTree, FrontmostIsDrawnLastAndVisible) {
    EXPECT_EQ(findFrontmost(*stage, "**/btn"), btn6);
    // The clip `btn6` stays visible by its own flag, so the search has to look at its ancestors as
    // well.
    top->setVisible(false);  // hides btn6 through its ancestor
    EXPECT_EQ(findFrontmost(*stage, "**/btn"), btn4);
    // At index 0 `top` is drawn before the loader, so `btn4` stays in front even after `top` is
    // shown again.
    stage->moveChild(top.get(), 0);
    top->setVisible(true);
    EXPECT_EQ(findFrontmost(*stage, "**/btn"), btn4);
    // A child is drawn over its parent.
    EXPECT_EQ(findFrontmost(*stage, "**/inner/**"), btn3);
    // With nothing visible, the front-most of all is still found.
    btn1->setVisible(false);
    EXPECT_EQ(findFrontmost(*stage, "panel/btn"), btn1);
}

}  // namespace
}  // namespace tally::automation
