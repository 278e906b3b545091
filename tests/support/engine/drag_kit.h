// Fixture of the drag template tests: a root clip on the stage into which
// the tests put box clips (a square drawn from the registration point, and a
// text field `txt`) made by a symbol, so that copies of them can be made;
// and pointer gestures: press on a clip, move, release.
#pragma once

#include <string>

#include "engine/EngineTestKit.h"
#include "stage/Leaves.h"

namespace tally::enginetest {

// A symbol whose instances draw a `size` square with its corner at the
// registration point and, with `withText`, hold a text field `txt` inside it.
std::shared_ptr<stage::ChildFactory> boxSymbol(double size, bool withText = true);

class DragTest : public EngineTest {
protected:
    void SetUp() override;

    // A box clip named `name` at (x, y) on top of `parent` (the root when null).
    stage::NodePtr box(const std::string& name, double x, double y, double size = 40, bool withText = true,
                       stage::Node* parent = nullptr);
    // Presses the clip at its centre, moves the pointer so that the clip's
    // registration point comes to `to` (in the clip's parent's coordinates)
    // and releases.
    void dragTo(const stage::Node& clip, stage::Point to);
    // The same with a pointer offset: press at the clip's centre, move by
    // (dx, dy) on screen, release.
    void dragBy(const stage::Node& clip, double dx, double dy);
    static std::string text(const stage::NodePtr& clip);
    static stage::Point pos(const stage::NodePtr& clip);

    std::shared_ptr<stage::Clip> root = clip(1, "root");
};

}  // namespace tally::enginetest
