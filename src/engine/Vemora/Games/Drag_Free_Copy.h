// Palette buttons as stamps. Pressing palette button `btn<i>` makes a new
// instance of its symbol in the container's `host`, one place under the
// topmost child there, which follows the pointer centred on it; button i
// gives at most `limits[i]` copies between two restarts and is hidden (its
// field `isOver` set) when its last copy is made. Copies are dragged again
// freely; the container's optional `btnRotate` turns the copy released last.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/DragSupport.h"

namespace tally::Vemora::Games {

class Drag_Free_Copy {
public:
    Drag_Free_Copy() : Drag_Free_Copy(Palette::InContainer) {}
    virtual ~Drag_Free_Copy() = default;
    Drag_Free_Copy(const Drag_Free_Copy&) = delete;
    Drag_Free_Copy& operator=(const Drag_Free_Copy&) = delete;

    // `scales`: scale of copies from buttons that got a text, then of copies
    // from the others (default 1 and 1). `btnTxts[i]` goes into button i's
    // `txt`. `isSetTop`: a pressed copy is raised to the top of `host`.
    void InitGame(int btnCount, const std::string& btnName, const std::vector<int>& limits,
                  stage::Node* container, const std::vector<double>& scales = {}, double rotateTri = -1,
                  const std::vector<std::string>& btnTxts = {}, bool isSetTop = false);
    // Logs "restart Drag_Free_Copy"; every palette button back at its set-up
    // scale, home, unturned, shown and available; `host` emptied.
    void Restart();

    const stage::NodePtr& CrtBtn() const { return crtBtn_; }
    const std::vector<stage::NodePtr>& Btns() const { return btns_; }
    const std::vector<stage::NodePtr>& AddedBtns() const { return addedBtns_; }

protected:
    // Where the palette lies: among the container's children, or inside its
    // scrolling panel `panelHost` (copies then start under the pointer).
    enum class Palette { InContainer, InPanel };
    explicit Drag_Free_Copy(Palette palette) : palette_(palette) {}

private:
    void pressPalette(std::size_t i);
    void dragCopy(const stage::NodePtr& copy, bool centred);

    const Palette palette_;
    HandlerLife life_;
    std::vector<stage::NodePtr> btns_;
    std::vector<int> limits_;
    std::vector<int> counts_;
    stage::NodePtr host_;
    double perRotateValue_ = -1;
    bool isSetTop_ = false;
    std::vector<stage::NodePtr> addedBtns_;
    stage::NodePtr crtBtn_;
};

// The copy drag for a palette inside the container's scrolling panel
// `panelHost`: a new copy starts right under the pointer.
class Drag_Free_CopyInHost : public Drag_Free_Copy {
public:
    Drag_Free_CopyInHost() : Drag_Free_Copy(Palette::InPanel) {}
};

}  // namespace tally::Vemora::Games
