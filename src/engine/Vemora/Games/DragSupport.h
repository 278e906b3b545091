// What the drag exercise templates add to the family of TemplateKit.h: the
// per-clip fields they store, the position test of a drop, home positions,
// the drag that a press starts, and the rotate and menu buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Node.h"

namespace tally::Vemora::Games {

// Names of the fields that the templates store on their clips.
namespace field {
inline constexpr const char* kPos = "pos";                // home position, stage::Point
inline constexpr const char* kTrans = "trans";            // home transform, stage::Matrix
inline constexpr const char* kIsOver = "isOver";          // copies used up, bool
inline constexpr const char* kScaleValue = "scaleValue";  // scale of the copies, double
inline constexpr const char* kOriScaleX = "oriScaleX";    // scale at set-up, double
inline constexpr const char* kOriScaleY = "oriScaleY";
}  // namespace field

// The drop test of the drag templates: the clip's own x and y (in its
// parent's coordinates) handed unconverted, as a screen point, to the box
// test of `box`. Content places these templates at the screen's origin,
// where both agree.
bool boxHoldsPositionOf(const stage::Node& box, const stage::Node& clip);

// The first place of `places` (nulls skipped) whose box holds the position
// of `item` in the sense of `boxHoldsPositionOf`; null for none.
stage::Node* placeHolding(const std::vector<stage::NodePtr>& places, const stage::Node& item);
// How many of `items` (nulls skipped) have their position inside the box.
int countHeldBy(const stage::Node& box, const std::vector<stage::NodePtr>& items);

// Stores the clip's present position in its field `pos`.
void storeHome(stage::Node& clip);
stage::Point homeOf(const stage::Node& clip);
bool isAtHome(const stage::Node& clip);
// Puts the clip back on its home position.
void sendHome(stage::Node& clip);

// A place holds one item: the items of `items` other than `incoming` that
// sit exactly on the place's position go back to their home positions. The
// ones sent home are returned (for a template that restores more than the
// position).
std::vector<stage::Node*> sendHomeFrom(const stage::Node& place, const stage::Node& incoming,
                                       const std::vector<stage::NodePtr>& items);

// Starts a drag of `node` (registration point on the pointer when
// `lockCenter`, else keeping the grab offset). The next release of the
// pointer, wherever it lands, ends the drag and then calls `onRelease`.
void dragUntilRelease(const stage::NodePtr& node, bool lockCenter, std::function<void()> onRelease);

// Items `prefix + 0` .. `prefix + (count - 1)` (missing ones null), each
// with its home stored in `pos` and a lasting press handler: the press
// (raising the item to the top of its parent when `raise`) starts a drag
// that keeps the grab offset, and the release hands the item to
// `onRelease`. The handlers fall silent with `life`.
std::vector<stage::NodePtr> draggableItems(const stage::Node* container, const std::string& prefix, int count,
                                           std::string_view who, const HandlerLife& life,
                                           std::function<void(const stage::NodePtr&)> onRelease,
                                           bool raise = false);

// Wires the container's optional `btnRotate`: each click turns the clip
// that `current` gives (if any) by `step` degrees.
void wireRotateButton(const stage::Node& container, const HandlerLife& life,
                      std::function<stage::Node*()> current, double step);

// Wires the container's optional `btnMenu`: each click calls `toggle`.
void wireMenuButton(const stage::Node* container, const HandlerLife& life, std::function<void()> toggle);

}  // namespace tally::Vemora::Games
