// Free drag of items `btn0..` sorted into areas `area0..`: the check counts
// the item positions inside each area and compares the counts with the
// answers.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_Free_NoCopy_CountArea {
public:
    Drag_Free_NoCopy_CountArea() = default;
    Drag_Free_NoCopy_CountArea(const Drag_Free_NoCopy_CountArea&) = delete;
    Drag_Free_NoCopy_CountArea& operator=(const Drag_Free_NoCopy_CountArea&) = delete;

    // `ans[i]`: how many items area i must hold.
    void InitGame(const std::string& btnName, const std::string& areaName, int btnCount, int areaCount,
                  const std::vector<int>& ans, stage::Node* container);
    // Logs "restart"; every item home.
    void Restart();
    // Logs the counts and the answers ("6,4,2 6,4,2").
    bool Check();

    const std::vector<stage::NodePtr>& Btns() const { return btns_; }

private:
    HandlerLife life_;
    std::vector<stage::NodePtr> btns_;
    std::vector<stage::NodePtr> areas_;
    std::vector<int> ans_;
};

}  // namespace tally::Vemora::Games
