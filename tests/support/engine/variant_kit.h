// Fixture of the tests of activity variants with rules of their own: a
// controller of a kind and variant made by the class registry, its standard
// buttons and the test's children built in code; the start puts it on the
// stage (its set-up runs), and `check` presses the check button and tells
// what the feedback said.
#pragma once

#include <memory>
#include <string>

#include "Codes/activities/Controller.h"
#include "engine/drag_kit.h"
#include "module/ClassRegistry.h"

namespace tally::enginetest {

class VariantTest : public DragTest {
protected:
    void SetUp() override;

    // A controller of `className` (`Codes.baobao`) in variant `number`, with
    // clips for its standard buttons; its set-up runs at `start`.
    Codes::Controller& make(const std::string& className, const std::string& number);
    void start();

    // A stopped clip of `frameCount` frames with a square to click, on the controller.
    stage::ClipPtr button(const std::string& name, int frameCount, double x, double y, double size = 40);

    // Presses the check button and lets the feedback clip end: "cheer",
    // "fail", or "none" when the check showed nothing.
    std::string check();
    void restart();

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> activity;
};

}  // namespace tally::enginetest
