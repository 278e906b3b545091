// The display tree: one node type with children in stacking order (index 0
// is drawn first, the last child on top). Leaves (shapes, drawing nodes,
// images, texts) are nodes that draw something of their own; clips add a
// timeline.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Event.h"
#include "stage/Fields.h"
#include "stage/Geometry.h"
#include "stage/Scope.h"

namespace tally::stage {

class Clip;
class Node;
class Stage;
using NodePtr = std::shared_ptr<Node>;

// Something that makes a new display object: a content symbol. Every
// instance remembers the factory that made it, so that a copy of "the same
// kind" can be made later.
class ChildFactory {
public:
    virtual ~ChildFactory() = default;
    virtual NodePtr instantiate() const = 0;
    virtual std::string symbolName() const = 0;
};
using ChildFactoryPtr = std::shared_ptr<const ChildFactory>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Class name shown by `dump` ("Clip", "Shape", "TextField", or the
    // content class that a symbol names).
    virtual std::string className() const { return "Node"; }
    // This node as a timeline clip, or null: cheaper than a cast in the
    // walks that every frame makes over the whole tree.
    virtual Clip* asClip() { return nullptr; }
    virtual const Clip* asClip() const { return nullptr; }

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const ChildFactoryPtr& symbol() const { return symbol_; }
    void setSymbol(ChildFactoryPtr s) { symbol_ = std::move(s); }
    // Scope of the module this node belongs to: its own, or its nearest
    // ancestor's when it has none.
    ScopePtr scope() const;
    const ScopePtr& ownScope() const { return scope_; }
    void setScope(ScopePtr s) { scope_ = std::move(s); }
    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }

    // --- tree ---
    Node* parent() const { return parent_; }
    Stage* stage() const { return stage_; }
    bool onStage() const { return stage_ != nullptr; }
    const std::vector<NodePtr>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    NodePtr childAt(int index) const;
    NodePtr childByName(const std::string& name) const;  // the lowest child of that name
    int indexOf(const Node* child) const;                // -1 if not a child
    bool contains(const Node* node) const;               // itself or a descendant

    // Adding a child that has a parent moves it (removed there first).
    // Adding a child that already is a child of this node moves it on top
    // (or to the index). Adding an ancestor of this node throws.
    Node& addChild(NodePtr child);
    Node& insertChild(NodePtr child, int index);
    NodePtr removeChild(Node* child);
    NodePtr removeChildAt(int index);
    void removeChildren();
    void moveChild(Node* child, int index);
    void swapChildren(Node* a, Node* b);
    void swapChildrenAt(int i, int j);
    // Removes this node from its parent, if any.
    void removeFromParent();
    NodePtr self() { return shared_from_this(); }

    // --- transform ---
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    // Degrees, clockwise, normalised to -180..180 when read.
    double rotation() const { return rotation_; }
    void setRotation(double deg);
    Matrix matrix() const;  // local to parent
    void setMatrix(const Matrix& m);
    // Set by code (rather than a timeline): the timeline stops moving it.
    bool transformLockedByCode() const { return codeMoved_; }

    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const Tint& tint() const { return color_; }
    void setTint(const Tint& c);
    const std::vector<Glow>& glows() const { return glows_; }
    void setGlows(std::vector<Glow> f);

    // --- pointer switches ---
    bool takesPointer() const { return takesPointer_; }
    void setTakesPointer(bool v) { takesPointer_ = v; }
    bool pointerChildren() const { return pointerChildren_; }
    void setPointerChildren(bool v) { pointerChildren_ = v; }
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool v) { handCursor_ = v; }
    // Whether this node can be the target of pointer events itself. Plain
    // drawing leaves (shapes, drawing nodes, images) pass hits to their parent.
    virtual bool interactive() const { return true; }

    // --- coordinates and geometry ---
    Matrix stageMatrix() const;  // local to stage
    Point toStage(Point p) const;
    Point fromStage(Point p) const;
    // Box around everything this node and its visible descendants draw, in
    // the coordinates of `space` (stage when null).
    Rect bounds(const Node* space = nullptr) const;
    // Point in stage coordinates: inside the on-stage bounding box, or on a
    // drawn part when `shape` is set.
    bool containsPoint(Point stagePoint, bool shape = false) const;
    bool overlaps(const Node& other) const;  // box overlap on stage
    // Pointer position in this node's coordinates (stage's pointer).
    Point pointer() const;

    // --- events ---
    ListenerId listen(const std::string& type, Listener fn, bool once = false);
    // A listener tied to `owner`: it runs only while the owner lives (and
    // holds it while it runs) and is dropped at its first event after that,
    // so it may capture the owner as a plain pointer.
    ListenerId listen(const std::string& type, Listener fn, OwnerRef owner, bool once = false);
    bool unlisten(const std::string& type, ListenerId id);
    bool unlisten(ListenerId id);
    bool hasListener(std::string_view type) const;
    // Listeners of that type that would run (none whose owner is gone).
    int listenerCount(std::string_view type) const;
    // Dispatches from this node: at target, then up the ancestors if the
    // event bubbles. The path is fixed at the start, so handlers may remove
    // nodes (their own included) safely.
    void dispatch(Event& e);
    // Dispatches to this node only (no bubbling).
    void notify(Event& e);

    // Starts a one-shot timer owned by this node's module scope. Returns an
    // id for `Stage::cancelTimer`. Works only while the node is on a stage
    // (timers need a clock); off stage returns 0 and never fires.
    std::uint64_t startTimer(double ms, std::function<void()> fn);

    // --- drawing support ---
    // Own content in local coordinates (not the children). Empty by default.
    virtual Rect contentBounds() const { return {}; }
    // Whether a local point hits the own content (by box, or by drawn parts).
    virtual bool hitContent(Point local, bool shape) const;
    // Goes up by one whenever anything this node or its subtree draws
    // changes; renderers key cached layers on it.
    std::uint64_t revision() const { return revision_; }
    // Marks this node's look as changed: revisions up the ancestors, bounds
    // caches, and the stage's redraw flag.
    void invalidate();

protected:
    virtual void onStageChanged(Stage* /*old*/, Stage* /*now*/) {}
    void setTransformFromTimeline(const Matrix& m);  // keeps codeMoved_ unset

private:
    friend class Stage;
    friend class Clip;  // places timeline children through setTransformFromTimeline
    void setStageRecursive(Stage* s);
    void attachChild(NodePtr child, int index);
    void rebuildMatrixFromParts();
    void setMatrixInternal(const Matrix& m);
    void transformChanged();
    // Bounds of the own content and the visible children, local coordinates
    // (cached until something below changes).
    const Rect& subtreeBounds() const;
    // Whether a drawn part of this node or a visible descendant lies at the
    // stage point; `toStage` is this node's concatenated matrix.
    bool hitDrawn(Point stagePoint, const Matrix& toStage, bool self) const;

    std::string name_;
    ChildFactoryPtr symbol_;
    ScopePtr scope_;
    Fields fields_;
    Node* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::vector<NodePtr> children_;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skew_ = 0;
    Matrix matrix_;
    bool codeMoved_ = false;
    double alpha_ = 1;
    bool visible_ = true;
    Tint color_;
    std::vector<Glow> glows_;
    bool takesPointer_ = true;
    bool pointerChildren_ = true;
    bool handCursor_ = false;

    ListenerTable listeners_;
    std::uint64_t revision_ = 0;
    mutable std::optional<Rect> boundsCache_;  // subtree bounds, local coordinates
};

// Plain container: a node with children and nothing of its own.
class Container : public Node {
public:
    std::string className() const override { return "Container"; }
};

}  // namespace tally::stage
