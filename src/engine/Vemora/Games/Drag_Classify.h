// Items sorted into group areas. A pressed item is raised to the top and
// dragged; let go, it stays (or, with `isAutoPos`, snaps onto the first
// area holding its position). The check asks whether each item's position
// lies inside the area of its group (or, for an item of no group, inside
// none of the areas). The container's optional `btnRotate`
// turns the item released last.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_Classify {
public:
    static constexpr int kAnywhere = -1;
    static constexpr int kNoArea = -2;

    Drag_Classify() = default;
    Drag_Classify(const Drag_Classify&) = delete;
    Drag_Classify& operator=(const Drag_Classify&) = delete;

    // `ans[i]`: the group area of item i; kAnywhere (-1) for an item that may
    // lie anywhere; kNoArea (-2) for an item that belongs in no area. `rotateTri`: degrees per click of
    // `btnRotate`.
    void InitGame(const std::string& btnName, const std::string& areaName, int areaCount,
                  const std::vector<int>& ans, stage::Node* container, bool isAutoPos = false,
                  double rotateTri = -1);
    // Logs "restart"; every item home, at scale 1 and rotation 0.
    void Restart();
    bool Check();
    bool Check(const std::vector<int>& answers);

    const std::vector<stage::NodePtr>& Btns() const { return btns_; }
    const stage::NodePtr& CrtBtn() const { return crtBtn_; }

private:
    void drop(const stage::NodePtr& item);

    HandlerLife life_;
    std::vector<stage::NodePtr> btns_;
    std::vector<stage::NodePtr> areas_;
    std::vector<int> ans_;
    bool isAutoPos_ = false;
    double perRotateValue_ = -1;
    stage::NodePtr crtBtn_;
};

}  // namespace tally::Vemora::Games
