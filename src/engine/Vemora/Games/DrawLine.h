// The straight lines of one container: a line starts at the pointer and
// follows it until it is stopped; lines can be removed one by one, the last
// one, or all. Each line is a drawing node on top of the container.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Leaves.h"

namespace tally::Vemora::Games {

class DrawLine {
public:
    DrawLine() = default;
    DrawLine(const DrawLine&) = delete;
    DrawLine& operator=(const DrawLine&) = delete;

    // Keeps the style and the container and starts a new, empty list of
    // lines (the old list's lines are left where they are).
    void InitLine(double thickness, std::uint32_t color, stage::Node* lineContainer);
    // A new line on top of the container, starting at the pointer, which it
    // follows from now on (pointer moves anywhere on the screen).
    void StartDraw();
    // The same, but the line lies under the container's child `under` (the
    // child that holds it; on top when null) and starts on the edge of
    // `from`'s box, on the way from its centre to the pointer, so that it
    // never crosses what `from` shows.
    void StartDrawFrom(const stage::Node& from, const stage::Node* under);
    // The line drawn last runs between the edges of the boxes of `a` and
    // `b`, on the way between their centres; it follows the pointer no more.
    void JoinEdges(const stage::Node& a, const stage::Node& b);
    // The line under way stops following the pointer.
    void StopLine();
    // Removes every listed line that is still a child of the container and
    // empties its slot.
    void ClearLines();
    std::shared_ptr<stage::DrawingNode> GetCrtLine() const { return line; }
    // Removes the line from the container if it is a child of it.
    void DelLine(stage::Node* node);
    // Removes the last listed line and drops it from the list.
    void ClearLastLine();

    std::weak_ptr<stage::Node> container;
    double lineThickness = 0;
    std::uint32_t lineColor = 0;
    double x0 = 0, y0 = 0;
    double mouseX = 0, mouseY = 0;
    std::shared_ptr<stage::DrawingNode> line;
    std::vector<std::shared_ptr<stage::DrawingNode>> tempLines;  // removed lines leave null slots

private:
    void Follow();
    void Draw(stage::Point from, stage::Point to);
    std::weak_ptr<const stage::Node> from_;  // the box the line under way starts on
    stage::Stage* stage_ = nullptr;
    bool initialised_ = false;
    ListenerSlot moves_;
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
