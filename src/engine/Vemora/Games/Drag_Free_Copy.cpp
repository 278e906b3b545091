/*
 * Stamps limited numbers of copies from palette buttons and lets those copies be dragged and
 * turned. A press goes to pressPalette, which counts the copy, scales it and hands it to dragCopy;
 * later presses on the copy go straight to dragCopy. The release records the copy in crtBtn_,
 * which the rotate button reads. Limits, counts and buttons share one index, and Restart resets
 * the counts and empties the host together.
 */
#include "Vemora/Games/Drag_Free_Copy.h"

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {
constexpr const char* kWho = "Drag_Free_Copy";
}

void Drag_Free_Copy::InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                              stage::Node* container, const std::vector<double>& scales, double rotateTri,
                              const std::vector<std::string>& btnTxts, bool isSetTop) {
    life_.renew();
    limits_ = limits;
    perRotateValue_ = rotateTri;
    isSetTop_ = isSetTop;
    // A single entry such as {0.5} scales only the copies of buttons with a text; the others stay
    // at 1.
    double textScale = scales.size() > 0 ? scales[0] : 1;
    double plainScale = scales.size() > 1 ? scales[1] : 1;
    host_ = namedChild(container, "host", kWho);
    stage::NodePtr panel;
    if (palette_ == Palette::InPanel) panel = namedChild(container, "panelHost", kWho);
    btns_ = numberedChildren(palette_ == Palette::InPanel ? panel.get() : container, btnName, btnCount, kWho);
    // One count per button, missing ones included, so the index captured by a press handler fits
    // both lists.
    counts_.assign(btns_.size(), 0);
    for (std::size_t i = 0; i < btns_.size(); ++i) {
        stage::Node* button = btns_[i].get();
        if (!button) continue;
        // Home and scale are stored before the Restart at the end, which reads them back.
        storeHome(*button);
        auto& f = button->fields();
        f.set(field::kScaleValue, plainScale);
        f.set(field::kOriScaleX, button->scaleX());
        f.set(field::kOriScaleY, button->scaleY());
        if (i < btnTxts.size()) {
            setTextOf(*button, btnTxts[i]);
            f.set(field::kScaleValue, textScale);
        }
        button->setHandCursor(true);
        button->listen(
            stage::events::kPointerDown, [this, i](stage::Event&) { pressPalette(i); }, life_);
    }
    if (container)
        wireRotateButton(
            *container, life_, [this] { return crtBtn_.get(); }, perRotateValue_);
    Restart();
}

void Drag_Free_Copy::pressPalette(std::size_t i) {
    // A button without an entry in limits_ gets 0 and so gives no copies.
    int limit = i < limits_.size() ? limits_[i] : 0;
    if (counts_[i] >= limit || !host_) return;
    stage::Node& button = *btns_[i];
    stage::NodePtr copy = Common::getInstance().CopyItem(&button, "", host_.get());
    if (!copy) {
        stage::debuglog::write(std::string(kWho) + ": " + button.name() + " was made by no symbol");
        return;
    }
    // Only a copy that was really made is listed and counted, so a failed one costs nothing from
    // the limit.
    addedBtns_.push_back(copy);
    // With a limit of 2, the first press brings the count to 1 and the second to 2, which hides
    // the button; a further press would stop at the test above.
    if (++counts_[i] >= limit) {
        button.setVisible(false);
        button.fields().set(field::kIsOver, true);
    }
    double scale = button.fields().get<double>(field::kScaleValue, 1);
    copy->setScaleX(scale);
    copy->setScaleY(scale);
    // In the panel case the button's parent is the panel and not the container, so the copy takes
    // its start from the pointer as host_ sees it.
    if (palette_ == Palette::InPanel) {
        stage::Point at = host_->pointer();
        copy->setPosition(at.x, at.y);
    }
    // The press on the palette button becomes the drag of the new copy.
    dragCopy(copy, true);
    if (textField(button)) setTextOf(*copy, textOf(button));
    stage::Node* c = copy.get();  // the listener lives on the copy
    copy->setHandCursor(true);
    copy->listen(
        stage::events::kPointerDown,
        [this, c](stage::Event&) {
            // Raised before the drag starts, so the copy is already on top while it moves.
            if (isSetTop_) Common::getInstance().SetTop(c);
            dragCopy(c->self(), false);
        },
        life_);
}

void Drag_Free_Copy::dragCopy(const stage::NodePtr& copy, bool centred) {
    // The release comes while the copy lives (the drag's listener is tied
    // to it); a copy that a restart took away meanwhile is not kept.
    stage::Node* c = copy.get();
    dragUntilRelease(copy, centred, life_.guard([this, c] {
        if (c->parent() == host_.get()) crtBtn_ = c->self();
    }));
}

void Drag_Free_Copy::Restart() {
    stage::debuglog::write("restart Drag_Free_Copy");
    crtBtn_.reset();
    for (std::size_t i = 0; i < btns_.size(); ++i) {
        stage::Node* button = btns_[i].get();
        // Reset even for a missing button, keeping the counts uniform.
        counts_[i] = 0;
        if (!button) continue;
        const auto& f = button->fields();
        // The set-up scale is restored rather than 1, so buttons placed at different sizes keep
        // them.
        button->setScaleX(f.get<double>(field::kOriScaleX, button->scaleX()));
        button->setScaleY(f.get<double>(field::kOriScaleY, button->scaleY()));
        sendHome(*button);
        button->setRotation(0);
        button->setVisible(true);
        button->fields().set(field::kIsOver, false);
    }
    Common::getInstance().ClearMcChildren(host_.get());
    // The list holds its own pointers to the copies, so emptying the host alone would leave
    // removed copies in AddedBtns.
    addedBtns_.clear();
}

}  // namespace tally::Vemora::Games
