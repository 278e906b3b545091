// Free placement without copies (`Drag_Free_NoCopy`; `Drag_Free_NoCopy_PinBan`
// when boardAreas > 0). No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_Free_NoCopy.h"

namespace tally::Codes {

struct FreeDrag {
    int itemCount = 0;
    std::string items = "btn";
    std::vector<double> scales;
    double rotateStep = -1;
    int boardAreas = 0;     // the puzzle board's places `area0..`
    bool closeSnap = true;  // the puzzle board snaps pieces that come close
};

inline void setUpStep(Vemora::Games::Drag_Free_NoCopy& g, const FreeDrag& s, stage::Node& c) {
    g.InitGame(s.itemCount, s.items, &c, s.scales, s.rotateStep);
}

inline void setUpStep(Vemora::Games::Drag_Free_NoCopy_PinBan& g, const FreeDrag& s, stage::Node& c) {
    g.InitGame(s.itemCount, s.items, s.boardAreas, &c, s.scales, s.rotateStep, s.closeSnap);
}

inline std::unique_ptr<RunningStep> runStep(const FreeDrag& s) {
    return s.boardAreas > 0 ? run<Vemora::Games::Drag_Free_NoCopy_PinBan>(s)
                            : run<Vemora::Games::Drag_Free_NoCopy>(s);
}

}  // namespace tally::Codes
