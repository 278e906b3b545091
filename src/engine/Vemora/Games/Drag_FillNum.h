// Number tiles dragged onto slots. Tiles `btn0..` show the tile numbers in
// their `txt`; a tile let go with its position inside a slot `area0..`
// snaps onto the slot (the lowest slot index wins), elsewhere it stays
// where it was let go. A slot holds one tile: a tile that sat on it goes
// back home when another is dropped there. The check writes into each slot's `txt` the text of
// the last tile (in index order) whose box covers the slot's position, and
// compares the slots' texts with the answers; a restart gives the slots back
// the texts they showed at set-up.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_FillNum {
public:
    Drag_FillNum() = default;
    Drag_FillNum(const Drag_FillNum&) = delete;
    Drag_FillNum& operator=(const Drag_FillNum&) = delete;

    // Tiles `btnName + i` for each tile number, slots `areaName + i` for
    // each answer, looked up in `container`. `isTransform`: a tile dropped
    // on a slot takes the slot's whole transform, and a restart gives the
    // tiles back their home transforms. Ends with `Restart`.
    void Init(const std::string& btnName, const std::string& areaName, const std::vector<int>& btnNums,
              const std::vector<int>& ans, stage::Node* container, bool isTransform = false);
    // Every tile back home, every slot's text as it was at set-up.
    void Restart();
    // Against the set-up answers, or against `answers`.
    bool Check();
    bool Check(const std::vector<int>& answers);

    const std::vector<stage::NodePtr>& Areas() const { return areas_; }
    const std::vector<stage::NodePtr>& Btns() const { return btns_; }

private:
    void drop(stage::Node& tile);

    HandlerLife life_;
    std::vector<stage::NodePtr> btns_;
    std::vector<stage::NodePtr> areas_;
    std::vector<std::string> areaTexts_;
    std::vector<int> ans_;
    bool isTransform_ = false;
};

}  // namespace tally::Vemora::Games
