// Fixture of the tests of activity variants with rules of their own: a
// controller of a kind and variant made by the class registry, given box
// children by the test, started by attaching it to the stage, and a check
// that reports what the child would see: a cheer, a fail or nothing.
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

    // A controller of class `className` ("Codes.game3") and variant, not
    // started yet; the test adds its children (box(..., parent)).
    Codes::Controller& make(const std::string& className, const std::string& variant);
    // Adds a check button and attaches the controller: its set-up runs.
    void start();
    // Presses `btnCheck` and follows the feedback to its end: "cheer",
    // "fail", or "none" when the check showed nothing.
    std::string check();
    // The controller's restart, as `btnRestart` runs it.
    void restart();
    Codes::Controller& game() { return *controller; }

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> controller;
};

}  // namespace tally::enginetest
