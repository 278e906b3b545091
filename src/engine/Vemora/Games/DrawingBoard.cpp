#include "Vemora/Games/DrawingBoard.h"

#include <algorithm>

#include "Vemora/Common.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Vemora::Games {

namespace {
constexpr const char* kOwner = "DrawingBoard";
// The style is set again after this many segments even when it has not
// changed. The renderer strokes the run under way (from one style to the
// next) at every frame and keeps finished runs as pixels, so this bounds
// the work of a frame however long a stroke grows, while long runs keep a
// full redraw of a busy board cheap.
constexpr int kRunLength = 64;
}  // namespace

void DrawingBoard::InitDrawWithTools(stage::Node* container, int boardIndex, int defaultColorIndex) {
    life_.renew();
    if (container == nullptr) {
        stage::debuglog::write("DrawingBoard: no container");
        return;
    }
    // A second set-up takes the first one's drawing area down and puts the
    // board back where the area stood, so that it is found and wrapped again.
    growth_.stop();
    if (stage::Node* holder = area_ ? area_->parent() : nullptr) {
        if (mcBoard_ && mcBoard_->parent() == area_.get())
            holder->insertChild(mcBoard_, holder->indexOf(area_.get()));
        holder->removeChild(area_.get());
    }
    container_ = container->weak_from_this();
    mcBoard_ = namedChild<stage::Clip>(container, "mcBoard", kOwner);
    mcColorBoard_ = namedChild<stage::Clip>(container, "mcColorBoard", kOwner);
    region_ = namedChild<stage::Clip>(container, "region", kOwner);
    mcPen_ = namedChild<stage::Clip>(container, "mcPen", kOwner);
    defaultColor = defaultColorIndex;

    area_ = std::make_shared<stage::Container>();
    area_->setName("drawingArea");
    strokes_ = std::make_shared<stage::DrawingNode>();
    strokes_->setName("strokes");
    if (mcBoard_) area_->addChild(mcBoard_);
    area_->addChild(strokes_);
    const int top = container->childCount();
    container->insertChild(area_, boardIndex < 0 ? top : std::min(boardIndex, top));

    // The pen is a picture of the pointer: pointer events pass through it
    // to the board and the buttons under it.
    if (mcPen_) Common::getInstance().SetMcEnable(mcPen_.get(), false);

    container->listen(
        stage::events::kFrameTick, [this](stage::Event&) { PenTick(); }, life_);
    container->listen(
        stage::events::kPointerDown, [this](stage::Event&) { StartStroke(); }, life_);
    container->listen(
        stage::events::kPointerUp, [this](stage::Event&) { EndStroke(); }, life_);

    selectedThick = 0;
    btnThickArray =
        numberedChildren<stage::Clip>(region_.get(), "btnL", static_cast<int>(thickArray.size()), kOwner, 1);
    for (std::size_t k = 0; k < btnThickArray.size(); ++k) {
        if (!btnThickArray[k]) continue;
        btnThickArray[k]->showFrame(1);
        btnThickArray[k]->fields().set("belong", static_cast<int>(k));
    }
    onClickEach(btnThickArray, life_, [this](stage::Clip& btn) {
        selectedThick =
            std::clamp(btn.fields().get<int>("belong"), 0, static_cast<int>(thickArray.size()) - 1);
        ShowSize();
    });
    ShowSize();

    selectedColor = 0;
    btnColorArray = numberedChildren<stage::Clip>(mcColorBoard_.get(), "btnC",
                                                  static_cast<int>(colorArray.size()), kOwner);
    onClickEach(btnColorArray, life_, [this](stage::Clip& btn) {
        if (auto i = indexBehind(btn.name(), "btnC")) ChooseColor(*i);
    });
    untouchedFrames_.clear();
    Restart();
    untouchedFrames_.push_back(mcPen_ ? mcPen_->frame() : 1);
    for (const auto& btn : btnColorArray) untouchedFrames_.push_back(btn ? btn->frame() : 1);
}

void DrawingBoard::ShowSize() {
    crtSize = thickArray[static_cast<std::size_t>(selectedThick)];
    for (std::size_t k = 0; k < btnThickArray.size(); ++k)
        if (btnThickArray[k]) btnThickArray[k]->showFrame(static_cast<int>(k) == selectedThick ? 2 : 1);
}

void DrawingBoard::ChooseColor(int index) {
    if (index < 0 || index >= static_cast<int>(colorArray.size())) {
        stage::debuglog::write("DrawingBoard: no colour " + std::to_string(index));
        return;
    }
    selectedColor = index;
    crtColor = colorArray[static_cast<std::size_t>(index)];
    if (mcPen_) mcPen_->showFrame(index + 2);
    for (std::size_t k = 0; k < btnColorArray.size(); ++k)
        if (btnColorArray[k]) btnColorArray[k]->showFrame(static_cast<int>(k) == index ? 2 : 1);
}

void DrawingBoard::Restart() {
    if (!strokes_) return;
    ClearBoard();
    selectedThick = 0;
    ShowSize();
    if (mcPen_) mcPen_->showFrame(1);
    if (defaultColor >= 0 && defaultColor < static_cast<int>(colorArray.size())) {
        ChooseColor(defaultColor);
    } else {
        selectedColor = 0;
        crtColor = kNoColour;
    }
    // The tools look as they did before anything was chosen.
    if (untouchedFrames_.size() != btnColorArray.size() + 1) return;
    if (mcPen_) mcPen_->showFrame(untouchedFrames_[0]);
    for (std::size_t k = 0; k < btnColorArray.size(); ++k)
        if (btnColorArray[k]) btnColorArray[k]->showFrame(untouchedFrames_[k + 1]);
}

void DrawingBoard::ClearBoard() {
    if (!strokes_) return;
    stage::Strokes& g = strokes_->strokes();
    g.clear();
    styled_ = false;
    segmentDrawn_ = false;
    runSegments_ = 0;
    // A stroke under way goes on from the pen rather than from the corner
    // where a cleared drawing layer puts its pen.
    if (drawing()) g.moveTo(mouseX, mouseY);
}

void DrawingBoard::MouseVisible(bool show) {
    auto box = container_.lock();
    if (!box) return;
    stage::Event e(show ? "ShowMouse" : "HideMouse", true);
    box->dispatch(e);
}

void DrawingBoard::UnableDraw() {
    if (!strokes_) return;
    MouseVisible(true);
    ClearBoard();
}

bool DrawingBoard::OnDrawingArea(stage::Point p) const {
    // The board picture first: most points on the area are on it, and it
    // costs the same whatever has been drawn.
    return (mcBoard_ && mcBoard_->containsPoint(p, true)) || strokes_->containsPoint(p, true);
}

void DrawingBoard::ReadPointer() {
    auto box = container_.lock();
    if (!box) return;
    if (stage::Stage* st = box->stage()) {
        stage::Point p = st->pointerPosition();
        mouseX = p.x;
        mouseY = p.y;
    }
}

void DrawingBoard::PenTick() {
    auto box = container_.lock();
    if (!box) return;
    ReadPointer();
    const stage::Point p{mouseX, mouseY};
    if (mcPen_) {
        mcPen_->setPosition(mouseX, mouseY);
        Common::getInstance().SetTop(mcPen_.get());
    }
    bool offBoard = !OnDrawingArea(p) ||
                    (mcColorBoard_ && mcColorBoard_->visible() && mcColorBoard_->containsPoint(p, true));
    if (mcPen_) mcPen_->setVisible(!offBoard);
    MouseVisible(offBoard);
    if (offBoard) StopStroke();
}

void DrawingBoard::StartStroke() {
    // A stroke starts where the button went down, not where the pen stood
    // at the last tick.
    ReadPointer();
    if (!mcBoard_ || !mcBoard_->containsPoint({mouseX, mouseY}, true)) return;
    strokes_->strokes().moveTo(mouseX, mouseY);
    segmentDrawn_ = false;
    runSegments_ = 0;
    growth_.listen(area_.get(), stage::events::kPointerMove, life_, [this] { GrowStroke(); });
}

void DrawingBoard::GrowStroke() {
    // Every move draws to where the pointer is now; a move that did not
    // leave the last point adds nothing to the picture.
    ReadPointer();
    const stage::Point p{mouseX, mouseY};
    const bool sameStyle = styled_ && crtSize == lastSize_ && crtColor == lastColor_;
    if (segmentDrawn_ && sameStyle && p == lastPoint_) return;
    stage::Strokes& g = strokes_->strokes();
    // Setting the style in force again changes nothing drawn; it is set
    // when it changes, and every kRunLength segments.
    if (!sameStyle || runSegments_ >= kRunLength) {
        g.setLineStyle(crtSize, crtColor, 1);
        styled_ = true;
        lastSize_ = crtSize;
        lastColor_ = crtColor;
        runSegments_ = 0;
    }
    g.lineTo(p.x, p.y);
    ++runSegments_;
    segmentDrawn_ = true;
    lastPoint_ = p;
}

void DrawingBoard::StopStroke() {
    growth_.stop();
}

void DrawingBoard::EndStroke() {
    if (!drawing()) return;
    // A stroke that has moved runs to the release point, though no move
    // reached it (moves over a button lying on the board go to the button).
    ReadPointer();
    if (segmentDrawn_ && OnDrawingArea({mouseX, mouseY})) GrowStroke();
    StopStroke();
}

}  // namespace tally::Vemora::Games
