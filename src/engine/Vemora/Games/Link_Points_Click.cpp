/*
 * Runs a join-the-dots exercise in which the points must be clicked in ascending order. Set-up
 * collects the points and hooks their clicks; a click on the point whose list index equals
 * `crtPoint` locks that point and either starts the next segment or ends the drawing. The open
 * segment, held in `line`, is redrawn from its fixed start at each pointer move through the one
 * listener in `moves_`. A restart drops the segments and awaits the second point again.
 */
#include "Vemora/Games/Link_Points_Click.h"

#include "Vemora/Common.h"

namespace tally::Vemora::Games {

namespace {

constexpr double kSegmentThickness = 2;
constexpr std::uint32_t kSegmentColor = 0xFF0000;

}  // namespace

void Link_Points_Click::InitGame(const std::string& name, int count, stage::Node* pointContainer) {
    life_.renew();
    btnName = name;
    btnCount = count;
    if (pointContainer != nullptr) container_ = pointContainer->weak_from_this();
    host_ = namedChild<stage::Clip>(pointContainer, "host", "Link_Points_Click");
    mcLight_ = namedChild<stage::Clip>(pointContainer, "mcLight", "Link_Points_Click");
    btns = numberedChildren<stage::Clip>(pointContainer, btnName, btnCount, "Link_Points_Click", 1);
    for (std::size_t k = 0; k < btns.size(); ++k)
        if (btns[k]) {
            btns[k]->setHandCursor(true);
            btns[k]->listen(
                stage::events::kClick, [this, k](stage::Event&) { Clicked(static_cast<int>(k)); }, life_);
        }
    Restart();
}

void Link_Points_Click::Restart() {
    Common::getInstance().SetArrayEnable(btns, true);
    crtPoint = 1;
    for (const auto& segment : tempLineArray)
        if (segment && host_ && segment->parent() == host_.get()) host_->removeChild(segment.get());
    tempLineArray.clear();
    moves_.stop();
    if (mcLight_) mcLight_->playFrom(2);
}

void Link_Points_Click::Clicked(int k) {
    if (k == 0) {
        if (mcLight_) mcLight_->showFrame(1);
        StartSegment();
        return;
    }
    // Points out of turn are ignored. With 3 points, index 1 raises `crtPoint` to 2 and opens a
    // segment; index 2 raises it to 3, which equals `btnCount`, so the following stops.
    if (k != crtPoint) return;
    Common::getInstance().SetMcEnable(btns[static_cast<std::size_t>(k)].get(), false);
    ++crtPoint;
    if (crtPoint < btnCount)
        StartSegment();
    else
        moves_.stop();
}

void Link_Points_Click::StartSegment() {
    auto box = container_.lock();
    if (!box || !host_) return;
    // The container's coordinates, used as they stand in `host`.
    stage::Point p = box->pointer();
    x0 = p.x;
    y0 = p.y;
    line = std::make_shared<stage::DrawingNode>();
    // The segment ends under the pointer: it must not take the click meant
    // for the next point.
    Common::getInstance().SetMcEnable(line.get(), false);
    host_->addChild(line);
    tempLineArray.push_back(line);
    // The slot ignores this call while its listener is on; later segments are still followed
    // because `Follow` reads `line` afresh.
    moves_.listen(box.get(), stage::events::kPointerMove, life_, [this] { Follow(); });
}

void Link_Points_Click::Follow() {
    auto box = container_.lock();
    if (!line || !box) return;
    stage::Point p = box->pointer();
    stage::Strokes& g = line->strokes();
    // Without the clear, each move would add another segment to the ones drawn before.
    g.clear();
    g.setLineStyle(kSegmentThickness, kSegmentColor, 1);
    g.moveTo(x0, y0);
    g.lineTo(p.x, p.y);
}

}  // namespace tally::Vemora::Games
