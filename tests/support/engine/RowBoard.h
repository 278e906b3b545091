// A test board for one activity variant: the kind's controller made by the
// class registry, holding every child that the variant looks up (as the
// probe of Vemora/ChildProbe.h sees it), each a box of its own on a grid (a text field `txt` inside where
// a path asks for one), and ways to play a row's steps on it the way a child
// would: drags onto slots, clicks on clips, palette then area.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Codes/activities/Controller.h"
#include "Vemora/ChildProbe.h"
#include "engine/drag_kit.h"
#include "module/ClassRegistry.h"

namespace tally::enginetest {

class RowBoardTest : public DragTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new board for `number` of `className`, set up (the previous board
    // leaves the stage). Null when the registry does not know the variant.
    // `more` names further children (paths below the root) that the probe
    // cannot see, such as those a played step reads; `without` names
    // children left out, with all below them.
    Codes::Controller* startBoard(const std::string& className, const std::string& number,
                                  const std::vector<std::string>& more = {},
                                  const std::vector<std::string>& without = {});

    // Plays the step with its own answers.
    void solve(const Codes::Step& step);
    // Copies of the step whose answers differ from its own in one place
    // each, with a few words naming the change; played on a board set up
    // with the original step, each must fail its check.
    static std::vector<std::pair<std::string, Codes::Step>> wrongOnes(const Codes::Step& step);
    // Whether the step's template judges anything.
    static bool judges(const Codes::Step& step);

    // Presses the check button: "cheer", "fail", or "none" when nothing was
    // shown (or the board has no check button).
    std::string check();

    stage::Node& named(const std::string& path);

private:
    stage::Node& ensure(const std::string& path);
    stage::Point nextCell();

    module::ClassRegistry registry_;
    Vemora::ChildProbe children_{registry_};
    std::shared_ptr<Codes::Controller> board_;
    int cell_ = 0;
};

}  // namespace tally::enginetest
