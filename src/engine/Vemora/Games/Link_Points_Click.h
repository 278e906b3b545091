// Join the dots: points `btn1`, `btn2`, ... are clicked in order, and each
// click starts the next red segment at the pointer; the segment follows the
// pointer until the next point is clicked. The container also holds `host`
// (receives the segments) and `mcLight` (runs until the first point is
// clicked). No check.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Leaves.h"

namespace tally::Vemora::Games {

class Link_Points_Click {
public:
    Link_Points_Click() = default;
    Link_Points_Click(const Link_Points_Click&) = delete;
    Link_Points_Click& operator=(const Link_Points_Click&) = delete;

    // Collects `name + 1` ... `name + count`, attaches the click reaction,
    // then restarts (which sets `mcLight` playing from frame 2).
    void InitGame(const std::string& name, int count, stage::Node* pointContainer);
    // Every point takes the pointer again, the next point is the second one,
    // every segment leaves `host`, no segment follows the pointer, and
    // `mcLight` runs again from frame 2, as on the untouched board.
    void Restart();

    std::vector<stage::ClipPtr> btns;  // list index k is point k + 1
    std::string btnName;
    int btnCount = 0;
    int crtPoint = 1;
    double x0 = 0, y0 = 0;
    std::shared_ptr<stage::DrawingNode> line;
    std::vector<std::shared_ptr<stage::DrawingNode>> tempLineArray;

private:
    void Clicked(int k);
    void StartSegment();
    void Follow();
    std::weak_ptr<stage::Node> container_;  // the controller owns this template
    stage::ClipPtr host_;
    stage::ClipPtr mcLight_;
    ListenerSlot moves_;
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
