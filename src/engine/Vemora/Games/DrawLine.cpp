/*
 * Draws straight rubber-band lines in a container. InitLine must come first, since it supplies the
 * container and the style; StartDraw then adds a line and lists it, and pointer moves redraw that
 * line until StopLine. The list keeps the lines for later removal, the last one or all of them.
 */
#include "Vemora/Games/DrawLine.h"

#include "Vemora/Common.h"
#include "stage/Stage.h"

namespace tally::Vemora::Games {

void DrawLine::InitLine(double thickness, std::uint32_t color, stage::Node* lineContainer) {
    lineThickness = thickness;
    lineColor = color;
    container = lineContainer != nullptr ? lineContainer->weak_from_this() : std::weak_ptr<stage::Node>();
    tempLines.clear();
    initialised_ = true;
}

void DrawLine::StartDraw() {
    auto box = container.lock();
    if (!box) return;
    line = std::make_shared<stage::DrawingNode>();
    // The line ends under the pointer: it must not take the click meant for
    // the item there.
    Common::getInstance().SetMcEnable(line.get(), false);
    box->addChild(line);
    if (stage::Stage* st = box->stage()) {
        // Screen coordinates, used as they stand in the container's drawing.
        stage::Point p = st->pointerPosition();
        x0 = mouseX = p.x;
        y0 = mouseY = p.y;
        stage_ = st;
        moves_.listen(st, stage::events::kPointerMove, life_, [this] { Follow(); });
    }
    tempLines.push_back(line);
}

void DrawLine::Follow() {
    if (!line || stage_ == nullptr) return;
    stage::Point p = stage_->pointerPosition();
    mouseX = p.x;
    mouseY = p.y;
    stage::Strokes& g = line->strokes();
    // Wiping the previous segment leaves one line from the fixed start, not a fan of them.
    g.clear();
    g.setLineStyle(lineThickness, lineColor, 1);
    g.moveTo(x0, y0);
    g.lineTo(mouseX, mouseY);
}

void DrawLine::StopLine() {
    if (!initialised_) return;
    moves_.stop();
}

void DrawLine::ClearLines() {
    auto box = container.lock();
    for (auto& node : tempLines) {
        if (node && box && node->parent() == box.get()) {
            box->removeChild(node.get());
            // Only the slot is emptied, so the list keeps its length and later readers must expect
            // nulls.
            node.reset();
        }
    }
}

void DrawLine::DelLine(stage::Node* node) {
    auto box = container.lock();
    if (node != nullptr && box && node->parent() == box.get()) box->removeChild(node);
}

void DrawLine::ClearLastLine() {
    if (tempLines.empty()) return;
    // The last slot may be null after ClearLines; DelLine ignores that and the slot is still
    // dropped.
    DelLine(tempLines.back().get());
    tempLines.pop_back();
}

}  // namespace tally::Vemora::Games
