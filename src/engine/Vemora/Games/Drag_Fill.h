// Pictures dragged onto places of their own. An item let go with its
// position inside a place `area0..` snaps onto it (the lowest place index
// wins), and a picture that sat there goes back home; the check asks whether
// each place holds, exactly on its position, the item that the answers name
// for it.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_Fill {
public:
    Drag_Fill() = default;
    Drag_Fill(const Drag_Fill&) = delete;
    Drag_Fill& operator=(const Drag_Fill&) = delete;

    // `ans[i]`: index of the item that belongs on place i, or below 0 for a
    // place that the check skips. As many items and places as answers.
    void Init(const std::string& btnName, const std::string& areaName, const std::vector<int>& ans,
              stage::Node* container);
    void Restart();
    bool Check();

    const std::vector<stage::NodePtr>& Btns() const { return btns_; }

private:
    void drop(stage::Node& item);

    HandlerLife life_;
    std::vector<stage::NodePtr> btns_;
    std::vector<stage::NodePtr> areas_;
    std::vector<int> ans_;
};

}  // namespace tally::Vemora::Games
