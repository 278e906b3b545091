// Free drag of a fixed set of items `btn0..` placed in the content.
//
// `Drag_Free_NoCopy`: items stay where they are let go; the container's
// optional `btnRotate` turns the item let go last.
// `Drag_Free_NoCopy_PinBan`: a puzzle board; a piece let go over a drawn
// part of a board place (a clip whose name contains "area") snaps onto the
// place's position, and a piece that sat there goes back home.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_Free_NoCopy {
public:
    Drag_Free_NoCopy() = default;
    virtual ~Drag_Free_NoCopy() = default;
    Drag_Free_NoCopy(const Drag_Free_NoCopy&) = delete;
    Drag_Free_NoCopy& operator=(const Drag_Free_NoCopy&) = delete;

    // `scales`: when given, its first entry is every item's scale after a
    // restart. `rotateTri`: degrees per click of `btnRotate`.
    void InitGame(int btnCount, const std::string& btnName, stage::Node* container,
                  const std::vector<double>& scales = {}, double rotateTri = -1);
    // Logs "restart Drag_Free_Copy"; every item home, unturned.
    void Restart();

    const std::vector<stage::NodePtr>& Btns() const { return btns_; }
    const stage::NodePtr& CrtBtn() const { return crtBtn_; }

protected:
    // Everything of `InitGame` but the closing restart.
    void setUp(int btnCount, const std::string& btnName, stage::Node* container,
               const std::vector<double>& scales, double rotateTri);
    // What a release does besides remembering the item; nothing here.
    virtual void dropped(stage::Node& /*item*/) {}

    HandlerLife life_;

private:
    std::vector<stage::NodePtr> btns_;
    std::vector<double> scales_;
    double perRotateValue_ = -1;
    stage::NodePtr crtBtn_;
};

class Drag_Free_NoCopy_PinBan : public Drag_Free_NoCopy {
public:
    // `areaCount` board places `area0..` are kept; the snap looks at the
    // drop target alone. `isClose`: whether pieces snap at all.
    void InitGame(int btnCount, const std::string& btnName, int areaCount, stage::Node* container,
                  const std::vector<double>& scales = {}, double rotateTri = -1, bool isClose = true);

    const std::vector<stage::NodePtr>& Areas() const { return areas_; }

protected:
    void dropped(stage::Node& item) override;

private:
    std::vector<stage::NodePtr> areas_;
    bool isClose_ = true;
};

}  // namespace tally::Vemora::Games
