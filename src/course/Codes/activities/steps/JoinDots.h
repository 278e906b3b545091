// Join the dots `btn1..btn<count>` in order (`Link_Points_Click`); segments
// go into `host`, the hint `mcLight` runs until the first dot. No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Link_Points_Click.h"

namespace tally::Codes {

struct JoinDots {
    using Template = Vemora::Games::Link_Points_Click;
    int count = 0;
    std::string points = "btn";
};

inline void setUpStep(Vemora::Games::Link_Points_Click& g, const JoinDots& s, stage::Node& c) {
    g.InitGame(s.points, s.count, &c);
}

}  // namespace tally::Codes
