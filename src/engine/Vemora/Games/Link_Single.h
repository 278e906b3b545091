// Items matched in pairs by straight red lines: a click on one item starts a
// line that follows the pointer, a click on a second item fixes it and
// records the pair on both items (fields `link`, `line`; each item also
// carries its `index`). The check compares the partners with the answers.
// A line runs from the edge of one item's box to the edge of the other's and
// lies under every item, so it never strikes through a number or a picture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vemora/Games/DrawLine.h"

namespace tally::Vemora::Games {

class Link_Single {
public:
    Link_Single() = default;
    Link_Single(const Link_Single&) = delete;
    Link_Single& operator=(const Link_Single&) = delete;

    // Collects `name + i` for each answer entry, stores each item's index,
    // attaches the click reaction, then restarts. Entry i is the index of
    // item i's partner; below 0: the item needs no link.
    void Init(const std::string& name, std::vector<int> answers, stage::Node* lineContainer);
    // No line under way, no links, no lines.
    void InitState();
    // The line under way stops following the pointer; every line leaves the
    // screen.
    void UnableGame();
    // Every item that needs a link is linked with its answer.
    bool Check() const;

    // The partner of an item, none while it has no link.
    static std::optional<int> LinkOf(const stage::Node& item);

    std::string btnName;
    std::vector<int> ansArray;
    std::vector<stage::ClipPtr> btns;
    int crtBtn = -1;
    DrawLine drawLine;

private:
    void Clicked(stage::Clip& item);
    // Takes the item's line off the screen and clears the item's record and
    // that of the partner the line joined it to.
    void Unlink(stage::Clip& item);
    stage::ClipPtr itemAt(int index) const;
    // The container's lowest child that holds an item: lines go under it.
    const stage::Node* lowestItem() const;
    std::weak_ptr<stage::Node> container_;
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
