// The steps of a template variant: one typed struct per exercise template,
// holding the data that the variant hands to it (child name prefixes, counts,
// numbers, answers), each in a file of its own in steps/ with everything
// that concerns it: how its data sets its template up, restarts it and asks
// its check, and on the test side how a child solves it and which answers
// are wrong. A template variant is a row of its kind's table with a list of
// steps (src/course/Codes/activities/<kind>/rows.cpp); the generic row
// variant sets them up in order, restarts them in order and asks their
// checks in order, stopping at the first false.
//
// A new step type is its file in steps/ and its line in the list below
// (with its include).
//
// No row lists the children its steps need: the content builder watches
// what the templates look up (Vemora/ChildProbe.h) and refuses a module
// that lacks one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Codes/Activity.h"
#include "Codes/activities/steps/BarChart.h"
#include "Codes/activities/steps/Classify.h"
#include "Codes/activities/steps/Colour.h"
#include "Codes/activities/steps/CopyDrags.h"
#include "Codes/activities/steps/CountAreas.h"
#include "Codes/activities/steps/Drawing.h"
#include "Codes/activities/steps/Fill.h"
#include "Codes/activities/steps/FreeDrag.h"
#include "Codes/activities/steps/JoinDots.h"
#include "Codes/activities/steps/JumpColour.h"
#include "Codes/activities/steps/LinkPairs.h"
#include "Codes/activities/steps/NumberTiles.h"
#include "Codes/activities/steps/PlaySound.h"
#include "Codes/activities/steps/RadioChoice.h"
#include "Codes/activities/steps/ShowClip.h"
#include "Codes/activities/steps/Switch.h"

namespace tally::Codes {

using Step = std::variant<NumberTiles, Fill, Classify, CountAreas, FreeDrag, CopyDrags, Switch, RadioChoice,
                          PlaySound, ShowClip, LinkPairs, JoinDots, Drawing, Colour, BarChart, JumpColour>;

// One template variant of an activity kind.
struct VariantRow {
    std::string number;       // as content writes it after `variant`
    std::string exercise;     // what the child does, in a few words
    std::vector<Step> steps;  // set up in this order
    // Step indices for restart and check when they differ from the set-up
    // order (empty: in order).
    std::vector<int> restartOrder = {};
    std::vector<int> checkOrder = {};
    // A restart of every step once more after the set-up.
    bool restartAfterSetUp = false;
    // The check button is wired to a check that does nothing, though a step
    // could judge (free switching).
    bool silentCheck = false;
    // Changes to the kind's standard buttons: a check button wired to
    // nothing is simply a row whose steps have no check.
    std::vector<StdButton> addButtons = {};
    std::vector<StdButton> removeButtons = {};
};

// The step at work, its template set up on the module root.
std::unique_ptr<RunningStep> startStep(const Step& step);

}  // namespace tally::Codes
