// The free workbench with a scrolling palette: the copy drag
// `Drag_Free_CopyInHost` (field `gameTm2`) whose buttons ride in the panel
// `panelHost`, shown with `menu` when the container's optional `btnMenu`
// opens it. Dragging the panel's background `bg` scrolls the panel up and
// down through the height of `mcCover`, never sideways. The menu is closed after set-up and
// after every restart.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/Drag_Free_Copy.h"

namespace tally::Vemora::Games {

class Drag_Free_Copy_Tanmi3 {
public:
    Drag_Free_Copy_Tanmi3() = default;
    Drag_Free_Copy_Tanmi3(const Drag_Free_Copy_Tanmi3&) = delete;
    Drag_Free_Copy_Tanmi3& operator=(const Drag_Free_Copy_Tanmi3&) = delete;

    void InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                  stage::Node* container, const std::vector<double>& scales = {}, double rotateTri = -1,
                  const std::vector<std::string>& btnTxts = {}, bool isSetTop = false);
    // The inner restart, then the menu closes; the scroll stays where it is.
    void Restart();
    void ShowMenu(bool show);

    Drag_Free_CopyInHost gameTm2;

private:
    void startScroll();
    void stopScroll();

    HandlerLife life_;
    stage::NodePtr menu_, panel_, cover_;
    double panelX_ = 0;  // the panel's x at set-up, which scrolling keeps
};

}  // namespace tally::Vemora::Games
