// The finder of the template family: one rule for a child that is missing
// or of another kind (a null slot and one debug-log line in one format),
// and an observer that sees every name asked for, found or not.
#include <gmock/gmock.h>

#include "Vemora/Games/TemplateKit.h"
#include "engine/click_fixture.h"

namespace tally::enginetest {
namespace {

using namespace Vemora::Games;
using ::testing::ElementsAre;

TEST_F(EngineTest, AMissingChildIsANullSlotAndOneLogLine) {
    auto root = clip(1, "root");
    addButton(*root, "btn0", 2, 0, 0);
    auto shape = square(10);  // a child of that name, but no clip
    shape->setName("btn2");
    root->addChild(shape);

    auto clips = numberedChildren<stage::Clip>(root.get(), "btn", 3, "Probe");
    ASSERT_EQ(clips.size(), 3u) << "indexes stay aligned";
    EXPECT_TRUE(clips[0]);
    EXPECT_FALSE(clips[1]);
    EXPECT_FALSE(clips[2]);
    EXPECT_EQ(namedChild(root.get(), "btn2", "Probe"), shape) << "any node, when no kind is asked for";
    EXPECT_FALSE(namedChild(nullptr, "mc", "Probe"));
    EXPECT_THAT(log, ElementsAre("Probe: no child btn1 in root", "Probe: no child btn2 in root (a Shape)",
                                 "Probe: no child mc in nothing"));
}

TEST_F(EngineTest, TheFinderObserverSeesEveryNameAskedFor) {
    auto root = clip(1, "root");
    addButton(*root, "btn1", 1, 0, 0);
    std::vector<std::string> seen;
    auto previous =
        finder::setObserver([&](const stage::Node* parent, const std::string& name, bool required) {
            seen.push_back((parent ? parent->name() : std::string("-")) + ":" + name + (required ? "" : "?"));
        });
    numberedChildren(root.get(), "btn", 2, "Probe", 1);
    namedChild<stage::Clip>(nullptr, "host", "Probe");
    textField(*root);  // a text is optional
    namedPath(root.get(), "btn1/txt", "Probe");
    finder::setObserver(previous);
    namedChild(root.get(), "after", "Probe");
    EXPECT_THAT(seen, ElementsAre("root:btn1", "root:btn2", "-:host", "root:txt?", "root:btn1", "btn1:txt"));
    EXPECT_TRUE(logged("Probe: no child btn1/txt in root")) << "one line naming the whole path";
}

}  // namespace
}  // namespace tally::enginetest
