// Fixture of the tests of activity variants with rules of their own: a
// controller of a kind and variant made by the class registry, holding the
// standard buttons of its kind and whatever children the test adds (by hand,
// or as a list of board parts), started by putting it on the stage; its
// check is read back as the feedback the service shows.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Codes/activities/Controller.h"
#include "engine/click_fixture.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {

// One child of the board: a path below the controller (`cake/cake`, into a
// part given before it; a last name `txt` makes a text field), its frame
// count, a square to hit, its place (none: the next cell of a grid) and,
// where the variant needs a behaviour, the class to make it of.
struct BoardPart {
    std::string path;
    int frames = 12;
    std::optional<double> x = {}, y = {};
    double size = 30;
    std::string className = {};
    std::vector<std::pair<std::string, int>> labels = {};
};

class VariantTest : public DragTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controller's children other than its standard buttons, bottom
    // first (the standard buttons always stay on top of what is dragged).
    std::vector<stage::NodePtr> items() const;

    // The controller, not yet started (a previous one leaves the stage):
    // the test adds its children, then calls start().
    Codes::Controller& make(const std::string& className, const std::string& variant);
    void add(const std::vector<BoardPart>& parts);
    void start();
    // All three at once.
    Codes::Controller& start(const std::string& className, const std::string& variant,
                             const std::vector<BoardPart>& parts);

    // Clicks the check button: true for a cheer, false for a fail, none
    // when the check showed nothing (or the kind has no check button); then
    // lets the feedback play to its end.
    std::optional<bool> check();
    void restart();
    // Debug-log lines written since the last check or restart began.
    std::vector<std::string> linesSinceClick() const;
    // The feedback shown since log line `from`, as check() reads it.
    std::optional<bool> verdictSince(std::size_t from) const;

    // The controller's named child (null for none), and the clip at a path.
    stage::NodePtr child(const std::string& name) const { return ctl->childByName(name); }
    stage::Clip& clipAt(const std::string& path);
    // A click raised on the child directly.
    void click(const std::string& path) { dispatchClick(clipAt(path)); }
    void ticks(int n);
    std::string lastSound() const;

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> ctl;

private:
    void clickButton(const char* name);
    std::size_t mark_ = 0;
    int cell_ = 0;
};

}  // namespace tally::enginetest
