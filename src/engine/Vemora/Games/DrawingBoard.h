// A drawing board on an activity's root clip: free strokes with the pointer
// on the drawn parts of `mcBoard`, a pen clip `mcPen` that follows the
// pointer at each frame tick, pen sizes `btnL1` to `btnL4` in `region` and
// colours `btnC0` to `btnC3` in `mcColorBoard`. Every stroke goes into one
// drawing node that only grows until the board is cleared. No check.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Leaves.h"

namespace tally::Vemora::Games {

class DrawingBoard {
public:
    static constexpr std::array<double, 4> thickArray{5, 7, 10, 15};
    static constexpr std::array<std::uint32_t, 4> colorArray{0xFF0000, 0xFFFF00, 0x0066FF, 0x00FF00};
    static constexpr std::uint32_t kNoColour = 0x000000;

    DrawingBoard() = default;
    DrawingBoard(const DrawingBoard&) = delete;
    DrawingBoard& operator=(const DrawingBoard&) = delete;

    // Builds the drawing area (holding `mcBoard` and the stroke node) at
    // child position `boardIndex` of the container (negative: on top),
    // wires the pen, the sizes and the palette, then restarts.
    // `defaultColorIndex` -1 means black until a colour is chosen.
    void InitDrawWithTools(stage::Node* container, int boardIndex = 1, int defaultColorIndex = -1);
    // The board as set-up left it: no strokes, the first pen size, the
    // default colour (black for none), the pen and the colour buttons on the
    // frames they showed then.
    void Restart();
    // Clears the strokes; nothing else changes.
    void ClearBoard();
    // A bubbling "ShowMouse" (true) or "HideMouse" (false) from the container.
    void MouseVisible(bool show);
    // "ShowMouse" and every stroke cleared; the board stays live.
    void UnableDraw();

    const std::shared_ptr<stage::DrawingNode>& strokes() const { return strokes_; }
    const std::shared_ptr<stage::Node>& drawingArea() const { return area_; }
    bool drawing() const { return growth_.active(); }

    int selectedThick = 0;
    double crtSize = thickArray[0];
    int selectedColor = 0;
    std::uint32_t crtColor = kNoColour;
    int defaultColor = -1;
    double mouseX = 0, mouseY = 0;
    std::vector<stage::ClipPtr> btnThickArray;
    std::vector<stage::ClipPtr> btnColorArray;

private:
    // mouseX, mouseY from the stage's pointer.
    void ReadPointer();
    void PenTick();
    void StartStroke();
    void GrowStroke();
    void StopStroke();
    // The release: the last segment to the release point, then the stop.
    void EndStroke();
    void ShowSize();
    void ChooseColor(int index);
    bool OnDrawingArea(stage::Point p) const;

    std::weak_ptr<stage::Node> container_;  // the controller owns this board
    stage::ClipPtr mcBoard_, mcColorBoard_, region_, mcPen_;
    std::shared_ptr<stage::Node> area_;
    std::shared_ptr<stage::DrawingNode> strokes_;
    ListenerSlot growth_;
    // What the stroke node holds: whether a style is set since the last
    // clear and which, the segments drawn since it was set, and the end of
    // the last segment of the stroke under way.
    bool styled_ = false;
    double lastSize_ = 0;
    std::uint32_t lastColor_ = 0;
    int runSegments_ = 0;
    bool segmentDrawn_ = false;
    stage::Point lastPoint_;
    // The frames of the pen and of the colour buttons when set-up ended;
    // empty before, so that set-up's own restart leaves them as they come.
    std::vector<int> untouchedFrames_;
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
