/*
 * Keeps the display tree consistent while event handlers are free to rearrange it. Tree edits go
 * through insertChild, attachChild and removeChildAt, which announce the change, then look again
 * at where the child stands, because a handler may have moved it. Transform setters keep the
 * separate parts and matrix_ in step, and report upwards through transformChanged. A change of
 * look or structure goes through invalidate, which drops the cached bounds that the geometry and
 * hit queries later rebuild on demand.
 */
#include "stage/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "stage/Stage.h"

namespace tally::stage {

namespace {

// Multiply by this to get degrees, divide by it to get radians.
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Every node of the subtree, parents before their children.
void collectSubtree(const NodePtr& root, std::vector<NodePtr>& out) {
    out.push_back(root);
    // The list grows while it is walked: each node appends its children, so the loop ends once the
    // last nodes have none.
    for (std::size_t i = out.size() - 1; i < out.size(); ++i)
        for (const NodePtr& c : out[i]->children()) out.push_back(c);
}

}  // namespace

Node::Node() = default;

// Children are shared and can outlive this node, so their plain parent pointers must be cleared.
Node::~Node() {
    for (const NodePtr& c : children_) c->parent_ = nullptr;
}

ScopePtr Node::scope() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->scope_) return n->scope_;
    return nullptr;
}

// --- tree -------------------------------------------------------------------

NodePtr Node::childAt(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

NodePtr Node::childByName(const std::string& name) const {
    for (const NodePtr& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

int Node::indexOf(const Node* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool Node::contains(const Node* node) const {
    for (const Node* n = node; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Node& Node::addChild(NodePtr child) {
    int index = childCount();
    // The child is counted already, so the top place is the last index, not one past it.
    if (child && child->parent_ == this) index = childCount() - 1;
    return insertChild(std::move(child), index);
}

Node& Node::insertChild(NodePtr child, int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    // This also catches a node added to itself. A cycle would make every walk along parent_
    // endless.
    if (child->contains(this))
        throw std::invalid_argument("addChild: a node cannot contain itself or an ancestor");
    if (child->parent_ == this) {
        moveChild(child.get(), index);
        return *this;
    }
    // Handlers of the removal may have put it somewhere else again.
    for (int tries = 0; child->parent_ && tries < 4; ++tries) child->parent_->removeChild(child.get());
    // After four removals undone by handlers the insertion is given up, and the child stays where
    // they put it.
    if (child->parent_) return *this;
    attachChild(std::move(child), index);
    return *this;
}

void Node::attachChild(NodePtr child, int index) {
    // Clamped only now, since removal handlers may have changed the number of children.
    index = std::clamp(index, 0, childCount());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    invalidate();

    Event added(events::kAdded, true);
    child->dispatch(added);
    // A handler of the added event may have taken the child away again; whatever moved it has
    // dealt with its stage.
    if (!stage_ || child->parent_ != this) return;

    std::vector<NodePtr> subtree;
    // Listed before the stage is set, because onStageChanged may alter the tree. The shared
    // pointers also keep each node alive through the notifications.
    collectSubtree(child, subtree);
    child->setStageRecursive(stage_);
    for (const NodePtr& n : subtree) {
        // An earlier handler may have taken this node off stage again.
        if (!n->stage_) continue;
        Event e(events::kAttached);
        n->notify(e);
    }
}

NodePtr Node::removeChild(Node* child) {
    int index = indexOf(child);
    return index < 0 ? nullptr : removeChildAt(index);
}

NodePtr Node::removeChildAt(int index) {
    NodePtr child = childAt(index);
    if (!child) return nullptr;

    // Sent while the child is still linked, so that the event can bubble through the ancestors it
    // is about to leave.
    Event removed(events::kRemoved, true);
    child->dispatch(removed);
    if (stage_ && child->parent_ == this) {
        std::vector<NodePtr> subtree;
        collectSubtree(child, subtree);
        for (const NodePtr& n : subtree) {
            if (!n->stage_) continue;
            Event e(events::kDetached);
            n->notify(e);
        }
    }
    // A handler may have moved it already.
    int now = indexOf(child.get());
    if (now < 0) return child;
    // Uses the fresh index: handlers may have added or removed siblings, so the one passed in
    // could now name another node.
    children_.erase(children_.begin() + now);
    child->parent_ = nullptr;
    child->setStageRecursive(nullptr);
    invalidate();
    return child;
}

void Node::removeChildren() {
    // Handlers may edit children_ during the loop, so it walks a copy from the top down. A child
    // already gone is skipped by removeChild, and one added meanwhile stays.
    std::vector<NodePtr> snapshot = children_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) removeChild(it->get());
}

void Node::moveChild(Node* child, int index) {
    int from = indexOf(child);
    if (from < 0) return;
    // The index is the final position, counted after the child is taken out: moving A to 2 in A,
    // B, C gives B, C, A.
    index = std::clamp(index, 0, childCount() - 1);
    if (index == from) return;
    NodePtr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
    invalidate();
}

void Node::swapChildren(Node* a, Node* b) {
    swapChildrenAt(indexOf(a), indexOf(b));
}

void Node::swapChildrenAt(int i, int j) {
    // indexOf gives -1 for a node that is not a child, so swapChildren with a stranger does
    // nothing.
    if (i < 0 || j < 0 || i >= childCount() || j >= childCount() || i == j) return;
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
    invalidate();
}

void Node::removeFromParent() {
    // The returned pointer is dropped at once. If the parent held the last reference, this node is
    // destroyed here, so callers that go on using it need their own.
    if (parent_) parent_->removeChild(this);
}

void Node::setStageRecursive(Stage* s) {
    Stage* old = stage_;
    stage_ = s;
    if (old != s) onStageChanged(old, s);
    // Walks by index and holds each child, because onStageChanged may change the list during the
    // walk.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        NodePtr keep = children_[i];
        keep->setStageRecursive(s);
    }
}

// --- transform ----------------------------------------------------------------

Matrix Node::matrix() const {
    return matrix_;
}

void Node::rebuildMatrixFromParts() {
    // Skew turns only the y axis. With scales of 1, rotation 0 and skew 45, the x axis stays (1,
    // 0) and the y axis becomes about (-0.71, 0.71).
    double r = rotation_ / kDegPerRad, k = (rotation_ + skew_) / kDegPerRad;
    matrix_ = {
        scaleX_ * std::cos(r), scaleX_ * std::sin(r), -scaleY_ * std::sin(k), scaleY_ * std::cos(k), x_, y_};
}

void Node::setMatrixInternal(const Matrix& m) {
    // An equal matrix keeps the present parts, since several sets of parts can give the same
    // matrix.
    if (m == matrix_) return;
    matrix_ = m;
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // hypot loses the sign, so mirroring is put on y: a = -1, d = 1 reads back as scaleX 1, scaleY
    // -1 and a half turn.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    double r = std::atan2(m.b, m.a) * kDegPerRad;
    rotation_ = normaliseDegrees(r);
    skew_ = 0;
    // Skew is the angle of the y axis less the rotation: a = 1, b = 0, c = -1, d = 1 gives 45. A
    // zero scaleY has no direction, so skew stays 0.
    if (scaleY_ != 0) skew_ = normaliseDegrees(std::atan2(-m.c / scaleY_, m.d / scaleY_) * kDegPerRad - r);
    if (std::abs(skew_) < 1e-9) skew_ = 0;
    transformChanged();
}

void Node::transformChanged() {
    // Bounds are cached in local coordinates, so moving a node leaves its own cache valid and only
    // those from the parent up go stale.
    if (parent_)
        parent_->invalidate();
    else if (stage_)
        stage_->markRedraw();
}

void Node::setX(double v) {
    setPosition(v, y_);
}
void Node::setY(double v) {
    setPosition(x_, v);
}

void Node::setPosition(double nx, double ny) {
    // Set before the equality test: code that assigns the current position still takes the node
    // away from its timeline.
    codeMoved_ = true;
    if (nx == x_ && ny == y_) return;
    x_ = matrix_.tx = nx;
    y_ = matrix_.ty = ny;
    transformChanged();
}

void Node::setScaleX(double v) {
    codeMoved_ = true;
    scaleX_ = v;
    rebuildMatrixFromParts();
    transformChanged();
}

void Node::setScaleY(double v) {
    codeMoved_ = true;
    scaleY_ = v;
    rebuildMatrixFromParts();
    transformChanged();
}

void Node::setRotation(double deg) {
    codeMoved_ = true;
    rotation_ = normaliseDegrees(deg);
    rebuildMatrixFromParts();
    transformChanged();
}

void Node::setMatrix(const Matrix& m) {
    codeMoved_ = true;
    setMatrixInternal(m);
}

// Leaves codeMoved_ alone, unlike setMatrix, so the timeline does not lock itself out.
void Node::setTransformFromTimeline(const Matrix& m) {
    setMatrixInternal(m);
}

void Node::setAlpha(double a) {
    if (a == alpha_) return;
    alpha_ = a;
    invalidate();
}

void Node::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidate();
}

void Node::setTint(const Tint& c) {
    if (c == color_) return;
    color_ = c;
    invalidate();
}

void Node::setGlows(std::vector<Glow> f) {
    if (f == glows_) return;
    glows_ = std::move(f);
    invalidate();
}

// --- coordinates and geometry --------------------------------------------------

Matrix Node::stageMatrix() const {
    Matrix m = matrix_;
    // Each ancestor multiplies from the left, so a point passes through the node's own matrix
    // first and the outermost one last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->matrix_ * m;
    return m;
}

Point Node::toStage(Point p) const {
    return stageMatrix().apply(p);
}

Point Node::fromStage(Point p) const {
    auto inv = stageMatrix().inverted();
    // A matrix without an inverse, such as one with a zero scale, gives the origin.
    return inv ? inv->apply(p) : Point{};
}

const Rect& Node::subtreeBounds() const {
    // The reference points into the cache, so it must not be kept across an invalidate.
    if (boundsCache_) return *boundsCache_;
    Rect r = contentBounds();
    for (const NodePtr& c : children_) {
        if (!c->visible_) continue;
        const Rect& cb = c->subtreeBounds();
        if (!cb.isEmpty()) r = r.united(c->matrix_.apply(cb));
    }
    boundsCache_ = r;
    return *boundsCache_;
}

Rect Node::bounds(const Node* space) const {
    Matrix m;
    if (space == this) {
        m = Matrix{};
    } else if (space && space == parent_) {
        m = matrix_;
    } else {
        m = stageMatrix();
        if (space) {
            auto inv = space->stageMatrix().inverted();
            // If the target space is flattened, everything collapses to its origin.
            m = inv ? *inv * m : Matrix{0, 0, 0, 0, 0, 0};
        }
    }
    const Rect& local = subtreeBounds();
    // With nothing drawn, the result is a box of no size at this node's origin, so its position
    // can still be read.
    if (local.isEmpty()) {
        Point o = m.apply(Point{});
        return {o.x, o.y, 0, 0};
    }
    return m.apply(local);
}

bool Node::hitContent(Point local, bool /*shape*/) const {
    Rect r = contentBounds();
    return !r.isEmpty() && r.contains(local);
}

bool Node::hitDrawn(Point p, const Matrix& toStage, bool self) const {
    // The node asked about is tested even when hidden; hidden descendants are not.
    if (!self && !visible_) return false;
    const Rect& local = subtreeBounds();
    // The box covers all visible descendants, so a miss here rules out the whole branch before any
    // matrix is inverted.
    if (local.isEmpty() || !toStage.apply(local).contains(p)) return false;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->hitDrawn(p, toStage * (*it)->matrix_, false)) return true;
    auto inv = toStage.inverted();
    return inv && hitContent(inv->apply(p), true);
}

bool Node::containsPoint(Point stagePoint, bool shape) const {
    if (shape) return hitDrawn(stagePoint, stageMatrix(), true);
    Rect b = bounds(nullptr);
    return !b.isEmpty() && b.contains(stagePoint);
}

bool Node::overlaps(const Node& other) const {
    return bounds(nullptr).intersects(other.bounds(nullptr));
}

Point Node::pointer() const {
    return stage_ ? fromStage(stage_->pointerPosition()) : Point{};
}

// --- events -----------------------------------------------------------------------

ListenerId Node::listen(const std::string& type, Listener fn, bool once) {
    return listeners_.add(type, std::move(fn), once);
}

ListenerId Node::listen(const std::string& type, Listener fn, OwnerRef owner, bool once) {
    return listeners_.add(type, std::move(fn), std::move(owner), once);
}

bool Node::unlisten(const std::string& type, ListenerId id) {
    return listeners_.remove(type, id);
}

bool Node::unlisten(ListenerId id) {
    return listeners_.remove(id);
}

bool Node::hasListener(std::string_view type) const {
    return listeners_.has(type);
}

int Node::listenerCount(std::string_view type) const {
    return listeners_.count(type);
}

void Node::dispatch(Event& e) {
    // The path is fixed here and kept alive: handlers may take nodes out of
    // the tree (their own included) while the event travels.
    struct Hop {
        NodePtr keep;  // null while a node is still under construction
        Node* node;
    };
    std::vector<Hop> path;
    for (Node* n = this; n; n = n->parent_) {
        path.push_back({n->weak_from_this().lock(), n});
        if (!e.bubbles()) break;
    }
    // Target and stop flag are set afresh, so an event object can be dispatched again.
    e.target_ = this;
    e.stopped_ = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        e.currentNode_ = path[i].node;
        e.phase_ = i == 0 ? Event::Phase::AtTarget : Event::Phase::Bubbling;
        path[i].node->listeners_.invoke(e);
        if (e.stopped_) break;
    }
}

void Node::notify(Event& e) {
    // Holds the node in case a listener drops the last reference to it.
    NodePtr keep = weak_from_this().lock();
    e.target_ = this;
    e.currentNode_ = this;
    e.phase_ = Event::Phase::AtTarget;
    listeners_.invoke(e);
}

std::uint64_t Node::startTimer(double ms, std::function<void()> fn) {
    if (!stage_) return 0;
    // The timer carries the module's scope, and the stage skips its callback if that scope has
    // closed by then.
    return stage_->startTimer(ms, std::move(fn), scope());
}

void Node::invalidate() {
    // Goes all the way up even if a cache is already empty, because each ancestor's revision must
    // rise with every change.
    for (Node* n = this; n; n = n->parent_) {
        ++n->revision_;
        n->boundsCache_.reset();
    }
    if (stage_) stage_->markRedraw();
}

}  // namespace tally::stage
