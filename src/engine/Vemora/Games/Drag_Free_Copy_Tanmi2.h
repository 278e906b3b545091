// The free workbench of the second explorations: the copy drag
// (`Drag_Free_Copy`, field `gameTm2`) with its palette in a pull-out menu.
// The container's optional `btnMenu` opens and closes `menu`; the palette
// buttons are shown with it (a used-up button stays hidden), and with the
// pen flag `mcPen` and `penArea` too. The menu is closed after set-up and
// after every restart.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/Drag_Free_Copy.h"

namespace tally::Vemora::Games {

class Drag_Free_Copy_Tanmi2 {
public:
    Drag_Free_Copy_Tanmi2() = default;
    Drag_Free_Copy_Tanmi2(const Drag_Free_Copy_Tanmi2&) = delete;
    Drag_Free_Copy_Tanmi2& operator=(const Drag_Free_Copy_Tanmi2&) = delete;

    // The first eight as `Drag_Free_Copy::InitGame`.
    void InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                  stage::Node* container, const std::vector<double>& scales = {}, double rotateTri = -1,
                  const std::vector<std::string>& btnTxts = {}, bool isSetTop = false,
                  bool isWithPen = false);
    void Restart();
    // Opens (true) or closes the menu.
    void ShowMenu(bool show);

    Drag_Free_Copy gameTm2;

private:
    HandlerLife life_;
    stage::NodePtr menu_;
    bool isWithPen_ = false;
    stage::NodePtr pen_, penArea_;
};

}  // namespace tally::Vemora::Games
