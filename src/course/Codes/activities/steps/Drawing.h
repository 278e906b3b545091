// The drawing board with its tools (`DrawingBoard`). No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/DrawingBoard.h"

namespace tally::Codes {

// What a restart does to a drawing board.
enum class BoardRestart {
    Restart,    // the board as set-up left it: no strokes, its tools untouched
    ShowMouse,  // the same, and the pointer shown again
};

struct Drawing {
    using Template = Vemora::Games::DrawingBoard;
    int boardIndex = 1;
    int defaultColour = -1;  // -1: no colour chosen at the start
    BoardRestart restart = BoardRestart::Restart;
};

inline void setUpStep(Vemora::Games::DrawingBoard& g, const Drawing& s, stage::Node& c) {
    g.InitDrawWithTools(&c, s.boardIndex, s.defaultColour);
}

inline void restartStep(Vemora::Games::DrawingBoard& g, const Drawing& s) {
    if (s.restart == BoardRestart::ShowMouse) g.UnableDraw();
    g.Restart();
}

}  // namespace tally::Codes
