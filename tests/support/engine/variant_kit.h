// Fixture of the tests of activity variants with rules of their own: a
// controller of a kind and variant made by the class registry, holding its
// standard buttons and whatever children the test adds, started by putting
// it on the stage; its check is read back as the feedback the service shows.
#pragma once

#include <optional>
#include <string>

#include "Codes/activities/Controller.h"
#include "engine/click_fixture.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {

class VariantTest : public DragTest {
protected:
    void SetUp() override;

    // The controller, not yet started: the test adds its children, then
    // calls start().
    Codes::Controller& make(const std::string& className, const std::string& variant);
    void start();
    // Clicks the check button: true for a cheer, false for a fail, none
    // when the check showed nothing; then lets the feedback play to its end.
    std::optional<bool> check();
    void restart();
    // Debug-log lines written since the last check or restart began.
    std::vector<std::string> linesSinceClick() const;

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> ctl;

private:
    void clickButton(const char* name);
    std::size_t mark_ = 0;
};

}  // namespace tally::enginetest
