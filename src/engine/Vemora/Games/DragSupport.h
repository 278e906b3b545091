// What the drag exercise templates share: finding their clips by name, the
// per-clip fields they store, the text child `txt`, the position test of a
// drop, the drag that a press starts and the rotate button.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stage/Leaves.h"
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

// Handlers that a template attaches to clips stay there for the clips'
// lifetime; they reach the template only while this token lives. A template
// renews it at each set-up, so handlers of an earlier set-up fall silent.
class HandlerLife {
public:
    void renew() { token_ = std::make_shared<char>(); }
    // `fn` wrapped so that it does nothing once the template is gone or set
    // up again.
    template <class Fn>
    auto guard(Fn fn) const {
        return [alive = std::weak_ptr<char>(token_), fn = std::move(fn)](auto&&... args) {
            if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

// The named child of `parent`, or null with the line
// "<who>: no child <name> in <parent>" in the debug log.
stage::NodePtr namedChild(const stage::Node* parent, const std::string& name, const char* who);
// Children `prefix + 0` .. `prefix + (count - 1)`, in index order; missing
// ones are null (and logged).
std::vector<stage::NodePtr> numberedChildren(const stage::Node* parent, const std::string& prefix, int count,
                                             const char* who);

// The clip's text child `txt`, or null.
stage::TextField* textField(const stage::Node& clip);
std::string textOf(const stage::Node& clip);
void setTextOf(stage::Node& clip, const std::string& text);

// The drop test of the drag templates: the clip's own x and y (in its
// parent's coordinates) handed unconverted, as a screen point, to the box
// test of `box`. Content places these templates at the screen's origin,
// where both agree.
bool boxHoldsPositionOf(const stage::Node& box, const stage::Node& clip);

// Stores the clip's present position in its field `pos`.
void storeHome(stage::Node& clip);
stage::Point homeOf(const stage::Node& clip);
bool isAtHome(const stage::Node& clip);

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
                                           const char* who, const HandlerLife& life,
                                           std::function<void(const stage::NodePtr&)> onRelease,
                                           bool raise = false);

// Wires the container's optional `btnRotate`: each click turns the clip
// that `current` gives (if any) by `step` degrees.
void wireRotateButton(const stage::Node& container, const HandlerLife& life,
                      std::function<stage::Node*()> current, double step);

// Shows or hides the node, if there is one.
void showIf(const stage::NodePtr& node, bool show);

// Wires the container's optional `btnMenu`: each click calls `toggle`.
void wireMenuButton(const stage::Node* container, const HandlerLife& life, std::function<void()> toggle);

}  // namespace tally::Vemora::Games
