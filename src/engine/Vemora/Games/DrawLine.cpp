#include "Vemora/Games/DrawLine.h"

#include <algorithm>
#include <cmath>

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

namespace {

stage::Point centreOf(const stage::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Where the way from the box's centre to `to` leaves the box; `to` itself
// when it lies inside.
stage::Point edgeToward(const stage::Rect& r, stage::Point to) {
    const stage::Point c = centreOf(r);
    const double dx = to.x - c.x, dy = to.y - c.y;
    double s = 1;
    if (dx != 0) s = std::min(s, r.width / 2 / std::abs(dx));
    if (dy != 0) s = std::min(s, r.height / 2 / std::abs(dy));
    return {c.x + dx * s, c.y + dy * s};
}

// The node's child of `box` that holds it (the node itself when it is one).
const stage::Node* childHolding(const stage::Node& box, const stage::Node* node) {
    while (node != nullptr && node->parent() != &box) node = node->parent();
    return node;
}

}  // namespace

void DrawLine::StartDrawFrom(const stage::Node& from, const stage::Node* under) {
    auto box = container.lock();
    if (!box) return;
    StartDraw();
    if (!line) return;
    if (const stage::Node* child = childHolding(*box, under)) box->moveChild(line.get(), box->indexOf(child));
    from_ = from.weak_from_this();
    Follow();
}

void DrawLine::JoinEdges(const stage::Node& a, const stage::Node& b) {
    auto box = container.lock();
    StopLine();
    from_.reset();
    if (!line || !box) return;
    const stage::Rect ra = a.bounds(box.get()), rb = b.bounds(box.get());
    Draw(edgeToward(ra, centreOf(rb)), edgeToward(rb, centreOf(ra)));
}

void DrawLine::Draw(stage::Point from, stage::Point to) {
    stage::Strokes& g = line->strokes();
    g.clear();
    g.setLineStyle(lineThickness, lineColor, 1);
    g.moveTo(from.x, from.y);
    g.lineTo(to.x, to.y);
}

void DrawLine::StartDraw() {
    from_.reset();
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
    auto from = from_.lock();
    auto box = container.lock();
    if (from && box) {
        // Anchored: in the container's own coordinates, from the box's edge.
        const stage::Point to = box->fromStage(p);
        const stage::Point start = edgeToward(from->bounds(box.get()), to);
        x0 = start.x;
        y0 = start.y;
        Draw(start, to);
        return;
    }
    Draw({x0, y0}, {mouseX, mouseY});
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
