// Copies dragged out of a palette (the copy-drag templates). limits[i]
// is how many copies button i gives. No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_Free_Copy.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi2.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi3.h"

namespace tally::Codes {

// Which copy-drag template a CopyDrags step runs.
enum class Palette {
    InContainer,  // Drag_Free_Copy: palette buttons in the module root
    InPanel,      // Drag_Free_CopyInHost: palette in `panelHost`
    Workbench,    // Drag_Free_Copy_Tanmi2: the menu that `btnMenu` shows
    Scrolling,    // Drag_Free_Copy_Tanmi3: the scrolling menu panel
};

struct CopyDrags {
    int buttonCount = 0;
    std::vector<int> limits;
    std::string buttons = "btn";
    Palette palette = Palette::InContainer;
    std::vector<double> scales = {};
    double rotateStep = -1;
    std::vector<std::string> texts = {};  // texts for the buttons' `txt`, if any
    bool raise = false;                   // a copy comes to the top when pressed
    bool withPen = false;                 // Workbench only: the pen of `mcPen`
};

inline void setUpStep(Vemora::Games::Drag_Free_Copy& g, const CopyDrags& s, stage::Node& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise);
}

inline void setUpStep(Vemora::Games::Drag_Free_Copy_Tanmi2& g, const CopyDrags& s, stage::Node& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise, s.withPen);
}

inline void setUpStep(Vemora::Games::Drag_Free_Copy_Tanmi3& g, const CopyDrags& s, stage::Node& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise);
}

inline std::unique_ptr<RunningStep> runStep(const CopyDrags& s) {
    switch (s.palette) {
        case Palette::InPanel:
            return run<Vemora::Games::Drag_Free_CopyInHost>(s);
        case Palette::Workbench:
            return run<Vemora::Games::Drag_Free_Copy_Tanmi2>(s);
        case Palette::Scrolling:
            return run<Vemora::Games::Drag_Free_Copy_Tanmi3>(s);
        case Palette::InContainer:
            break;
    }
    return run<Vemora::Games::Drag_Free_Copy>(s);
}

}  // namespace tally::Codes
