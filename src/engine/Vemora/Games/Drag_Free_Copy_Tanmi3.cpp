/*
 * Scrolls a palette panel behind a cover and opens or closes it with the menu, leaving the copies
 * to the inner game. Presses on the panel's background start a stage drag of the panel, and
 * release or leaving the background ends it.
 */
#include "Vemora/Games/Drag_Free_Copy_Tanmi3.h"

#include <cmath>

#include "stage/Stage.h"

namespace tally::Vemora::Games {

void Drag_Free_Copy_Tanmi3::InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                                     stage::Node* container, const std::vector<double>& scales,
                                     double rotateTri, const std::vector<std::string>& btnTxts,
                                     bool isSetTop) {
    life_.renew();
    gameTm2.InitGame(btnCount, btnName, limits, container, scales, rotateTri, btnTxts, isSetTop);
    menu_ = namedChild(container, "menu", "Drag_Free_Copy_Tanmi3");
    panel_ = namedChild(container, "panelHost", "Drag_Free_Copy_Tanmi3");
    cover_ = namedChild(container, "mcCover", "Drag_Free_Copy_Tanmi3");
    // Taken at set-up, before this set-up's scroll handlers can move the panel.
    if (panel_) panelX_ = panel_->x();
    wireMenuButton(container, life_, [this] {
        if (menu_) ShowMenu(!menu_->visible());
    });
    if (stage::NodePtr bg = panel_ ? namedChild(panel_.get(), "bg", "Drag_Free_Copy_Tanmi3") : nullptr) {
        bg->listen(
            stage::events::kPointerDown, [this](stage::Event&) { startScroll(); }, life_);
        bg->listen(
            stage::events::kPointerLeave, [this](stage::Event&) { stopScroll(); }, life_);
        bg->listen(
            stage::events::kPointerUp, [this](stage::Event&) { stopScroll(); }, life_);
    }
    Restart();
}

// Reached only through handlers on the panel's background, which are wired only when panel_
// exists, so panel_ is used without a null test.
void Drag_Free_Copy_Tanmi3::startScroll() {
    stage::Stage* st = panel_->stage();
    if (!st || !cover_) return;
    const stage::Node* space = panel_->parent();
    double coverHeight = cover_->bounds(cover_->parent()).height;
    double panelHeight = panel_->bounds(space).height;
    // With a cover of 300 and a panel of 500, top is -200 and the range lets y run from -200 to 0.
    double top = coverHeight - panelHeight;
    // No width: the panel keeps the x that set-up found, however often it is
    // scrolled (a range measured from its present x lets each scroll creep
    // sideways). A panel no taller than the cover has nothing to scroll and
    // stays put.
    stage::Rect range{panelX_, top, 0, std::fabs(top)};
    // With a panel of 200 under a cover of 300, top is 100, and the range shrinks to the panel's
    // present y.
    if (top >= 0) range = {panelX_, panel_->y(), 0, 0};
    st->beginDrag(panel_, false, range);
}

void Drag_Free_Copy_Tanmi3::stopScroll() {
    stage::Stage* st = panel_->stage();
    // The pointer can also leave the background while a copy is being dragged; the test keeps that
    // drag from being ended here.
    if (st && st->dragged() == panel_.get()) st->endDrag();
}

void Drag_Free_Copy_Tanmi3::Restart() {
    gameTm2.Restart();
    ShowMenu(false);
}

// The palette buttons are children of the panel, so hiding it hides them and their own visibility
// stays with the copy drag.
void Drag_Free_Copy_Tanmi3::ShowMenu(bool show) {
    showIf(menu_, show);
    showIf(panel_, show);
}

}  // namespace tally::Vemora::Games
