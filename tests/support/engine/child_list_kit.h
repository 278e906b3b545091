// Fixture for tests of activity variants with rules of their own: the
// controller of a class and variant from the class registry, holding every
// standard button and the children a test gives (clips drawing a square from
// their registration point), started on the stage. Its check is read from
// the feedback clip that it loads: "cheer", "fail" or "none".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Codes/activities/Controller.h"
#include "engine/EngineTestKit.h"
#include "module/ClassRegistry.h"

namespace tally::enginetest {

// A named child: `name` may be a path (`mcColorBoard/btnC0`) into a child
// given before it.
struct KitChild {
    std::string name;
    int frames = 1;
    double x = 0, y = 0;
    double size = 40;
};

class ChildListTest : public EngineTest {
protected:
    void SetUp() override;

    Codes::Controller& start(const std::string& className, const std::string& variant,
                             const std::vector<KitChild>& children);
    stage::Clip& at(const std::string& path);
    // A click raised on the child directly.
    void click(const std::string& path) { dispatchClick(at(path)); }
    // Presses the check button and lets the feedback clip end.
    std::string check();

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> activity;
};

}  // namespace tally::enginetest
