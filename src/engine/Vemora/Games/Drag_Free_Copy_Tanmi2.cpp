/*
 * Puts a menu around the copy drag by switching the visibility of its palette buttons. The inner
 * game does the dragging and counting; this class reads its isOver fields to decide which buttons
 * may appear.
 */
#include "Vemora/Games/Drag_Free_Copy_Tanmi2.h"

namespace tally::Vemora::Games {

void Drag_Free_Copy_Tanmi2::InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                                     stage::Node* container, const std::vector<double>& scales,
                                     double rotateTri, const std::vector<std::string>& btnTxts, bool isSetTop,
                                     bool isWithPen) {
    life_.renew();
    isWithPen_ = isWithPen;
    gameTm2.InitGame(btnCount, btnName, limits, container, scales, rotateTri, btnTxts, isSetTop);
    menu_ = namedChild(container, "menu", "Drag_Free_Copy_Tanmi2");
    if (isWithPen_) {
        pen_ = namedChild(container, "mcPen", "Drag_Free_Copy_Tanmi2");
        penArea_ = namedChild(container, "penArea", "Drag_Free_Copy_Tanmi2");
    }
    wireMenuButton(container, life_, [this] {
        // The menu clip's own visibility is the open or closed state; no separate flag can drift
        // from it.
        if (menu_) ShowMenu(!menu_->visible());
    });
    Restart();
}

void Drag_Free_Copy_Tanmi2::Restart() {
    // The inner restart shows every palette button, so closing the menu has to come after it.
    gameTm2.Restart();
    ShowMenu(false);
}

void Drag_Free_Copy_Tanmi2::ShowMenu(bool show) {
    showIf(menu_, show);
    // Skipping buttons marked isOver keeps a reopened menu from offering a used-up one again.
    for (const auto& button : gameTm2.Btns())
        if (button && isAtHome(*button) && !button->fields().get<bool>(field::kIsOver, false))
            button->setVisible(show);
    if (isWithPen_) {
        showIf(pen_, show);
        showIf(penArea_, show);
    }
}

}  // namespace tally::Vemora::Games
