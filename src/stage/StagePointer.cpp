// Pointer input, hit targets, hover tracking and dragging of the stage.
#include <algorithm>

#include "stage/Stage.h"

namespace tally::stage {

namespace {

// Turns a raw node pointer into an owning one, null for null, so that the node outlives handlers
// that may take it off the stage or drop it.
NodePtr lockNode(Node* n) {
    return n ? n->weak_from_this().lock() : nullptr;
}

}  // namespace

// --- hit targets ------------------------------------------------------------------

Stage::Pick Stage::pick(Node& node, Point p, const Matrix& toStage) {
    if (!node.visible_) return {};
    const Rect& local = node.subtreeBounds();
    if (local.isEmpty() || !toStage.apply(local).contains(p)) return {};

    // Children are tried topmost first and the first hit ends the loop, even one without a target:
    // art that nothing interactive claims still covers what lies below it.
    Pick best;
    for (auto it = node.children_.rbegin(); it != node.children_.rend() && !best.hit; ++it)
        best = pick(**it, p, toStage * (*it)->matrix_);
    if (!best.hit) {
        // The node's own content is tested when no child was hit, in its local space; a matrix
        // that cannot be inverted, such as a scale of 0, makes it a miss.
        auto inv = toStage.inverted();
        if (!inv || !node.hitContent(inv->apply(p), true)) return {};
        best.hit = true;
    }
    bool claims = node.interactive() && node.takesPointer_;
    // With pointerChildren_ off the node answers for its whole subtree: a target found in a child
    // gives way to the node, or to a miss when the node claims nothing.
    if (!node.pointerChildren_) return claims ? Pick{true, &node} : Pick{};
    if (!best.target && node.interactive()) {
        // Hits on plain art rise to the nearest interactive node; a disabled
        // one lets them through to what lies below.
        if (!claims) return {};
        best.target = &node;
    }
    return best;
}

Node* Stage::hitTarget(Point p) const {
    Pick best;
    for (auto it = children_.rbegin(); it != children_.rend() && !best.hit; ++it)
        best = pick(**it, p, matrix_ * (*it)->matrix_);
    return best.target;
}

Node* Stage::topDrawn(Node& node, Point p, const Matrix& toStage, const Node* exclude) {
    // Leaving before the children are visited excludes the whole subtree of `exclude`, so a
    // dragged clip's own parts are not found as its drop target.
    if (&node == exclude || !node.visible_) return nullptr;
    const Rect& local = node.subtreeBounds();
    if (local.isEmpty() || !toStage.apply(local).contains(p)) return nullptr;
    for (auto it = node.children_.rbegin(); it != node.children_.rend(); ++it)
        if (auto* hit = topDrawn(**it, p, toStage * (*it)->matrix_, exclude)) return hit;
    auto inv = toStage.inverted();
    return inv && node.hitContent(inv->apply(p), true) ? &node : nullptr;
}

Node* Stage::topmostAt(Point p, const Node* exclude) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (auto* hit = topDrawn(**it, p, matrix_ * (*it)->matrix_, exclude)) return hit;
    return nullptr;
}

// --- pointer events -------------------------------------------------------------------

void Stage::dispatchPointer(const char* type, Node* target, bool bubbles, Node* related) {
    if (!target) return;
    PointerEvent e(type, bubbles, pointer_, down_);
    e.setRelatedNode(related);
    target->dispatch(e);
}

Node* Stage::hoverTarget() const {
    if (hoverPath_.empty()) return const_cast<Stage*>(this);
    auto t = hoverPath_.back().lock();
    // A node that has died or left this stage since the last update counts as no node, and the
    // stage itself takes the event.
    return t && t->stage() == this ? t.get() : const_cast<Stage*>(this);
}

bool Stage::pointerWantsHand() const {
    for (const auto& weak : hoverPath_)
        if (auto node = weak.lock(); node && node->stage() == this && node->handCursor()) return true;
    return false;
}

void Stage::updateHover() {
    Node* t = hitTarget(pointer_);
    std::vector<NodePtr> now;
    // The path runs from the outermost ancestor below the stage down to the target; an empty path
    // means that no node is the target.
    for (Node* n = t; n && n != this; n = n->parent_) now.push_back(lockNode(n));
    std::reverse(now.begin(), now.end());

    std::vector<NodePtr> was;
    was.reserve(hoverPath_.size());
    for (const auto& w : hoverPath_) was.push_back(w.lock());

    // Nodes before `common` stay hovered and get no enter or leave. From A/B/C to A/D, common is
    // 1: C gets out, then C and B leave, D enters and gets over.
    std::size_t common = 0;
    while (common < was.size() && common < now.size() && was[common] && was[common] == now[common]) ++common;
    NodePtr oldTarget = was.empty() ? nullptr : was.back();
    NodePtr newTarget = now.empty() ? nullptr : now.back();
    // An old target that has died counts as changed. The same target under a different chain of
    // ancestors still leads to enter and leave events, without out and over.
    bool sameTarget = was.empty() ? now.empty() : (oldTarget && oldTarget == newTarget);
    if (sameTarget && common == was.size() && common == now.size()) return;

    // The new state is recorded first, so a handler that moves the pointer
    // again starts from it.
    hoverPath_.assign(now.begin(), now.end());

    if (!sameTarget && oldTarget)
        dispatchPointer(events::kPointerOut, oldTarget.get(), true, newTarget.get());
    for (std::size_t i = was.size(); i-- > common;)
        if (was[i]) dispatchPointer(events::kPointerLeave, was[i].get(), false, newTarget.get());
    for (std::size_t i = common; i < now.size(); ++i)
        dispatchPointer(events::kPointerEnter, now[i].get(), false, oldTarget.get());
    if (!sameTarget && newTarget)
        dispatchPointer(events::kPointerOver, newTarget.get(), true, oldTarget.get());
}

void Stage::pointerMove(Point p) {
    PhaseScope input(*this, FramePhase::Pointer);
    pointer_ = p;
    // The dragged node moves first, so the hover is worked out against its new place.
    followDrag();
    updateHover();
    NodePtr keep = lockNode(hoverTarget());
    dispatchPointer(events::kPointerMove, hoverTarget(), true);
}

void Stage::pointerDown() {
    PhaseScope input(*this, FramePhase::Pointer);
    down_ = true;
    updateHover();
    Node* target = hoverTarget();
    NodePtr keep = lockNode(target);
    pressed_ = keep;
    pressedStage_ = target == this;
    dispatchPointer(events::kPointerDown, target, true);
}

void Stage::pointerUp() {
    PhaseScope input(*this, FramePhase::Pointer);
    down_ = false;
    updateHover();
    Node* target = hoverTarget();
    NodePtr keep = lockNode(target);
    // The press is taken over and cleared before the dispatch, so a handler that starts a new
    // press does not have it wiped, and the strong reference keeps the node for the click.
    NodePtr pressed = pressed_.lock();
    bool pressedStage = pressedStage_;
    pressed_.reset();
    pressedStage_ = false;
    dispatchPointer(events::kPointerUp, target, true);
    // A click goes to the pressed node when the release lies on it or inside it.
    Node* clickOn = pressedStage ? this : pressed.get();
    if (clickOn && clickOn->contains(target)) dispatchPointer(events::kClick, clickOn, true);
}

// --- drag --------------------------------------------------------------------------------

void Stage::beginDrag(const NodePtr& node, bool lockCenter, std::optional<Rect> bounds) {
    drag_ = Drag{};
    if (!node) return;
    drag_.node = node;
    drag_.bounds = bounds;
    if (!lockCenter) {
        Node* parent = node->parent();
        Point local = parent ? parent->fromStage(pointer_) : pointer_;
        // Keeps the grip point: a node at x 40 grabbed at 50 gets an offset of -10, and with the
        // pointer at 70 it goes to 60.
        drag_.offset = {node->x() - local.x, node->y() - local.y};
    }
    followDrag();
}

void Stage::followDrag() {
    NodePtr node = drag_.node.lock();
    if (!node) return;
    Node* parent = node->parent();
    Point local = parent ? parent->fromStage(pointer_) : pointer_;
    double nx = local.x + drag_.offset.x, ny = local.y + drag_.offset.y;
    if (drag_.bounds) {
        const Rect& b = *drag_.bounds;
        // std::clamp needs its low end first, and a rectangle with a negative size has them
        // reversed: x 100 with width -40 limits to 60..100.
        nx = std::clamp(nx, std::min(b.x, b.right()), std::max(b.x, b.right()));
        ny = std::clamp(ny, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
    }
    if (nx != node->x() || ny != node->y()) node->setPosition(nx, ny);
}

void Stage::endDrag() {
    NodePtr node = drag_.node.lock();
    if (!node) {
        drag_ = Drag{};
        return;
    }
    followDrag();
    dropTarget_ = lockNode(topmostAt(pointer_, node.get()));
    drag_ = Drag{};
}

NodePtr Stage::dropTarget() const {
    // During a drag the answer is worked out anew for the current pointer; afterwards it is the
    // node recorded by endDrag(), or null once that has died.
    if (NodePtr node = drag_.node.lock()) return lockNode(topmostAt(pointer_, node.get()));
    return dropTarget_.lock();
}

}  // namespace tally::stage
