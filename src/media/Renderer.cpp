/*
 * Brings a Cairo image surface up to date with a stage by drawing again what changed since the
 * last frame. `render` first runs `update` down the tree, which compares live nodes with their
 * records and gathers old and new boxes as damage, and then runs `draw`, clipped to that damage.
 * Drawing takes its matrices, boxes and layouts from the records, so `update` has to come first.
 * Work is saved by tiles under a dragged node, by a kept image of that node, and by skipping what
 * an opaque cover hides. Records are keyed by node address, and weak references tell a dead node
 * from a new one in its place.
 */
#include "media/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "media/PixelEffects.h"
#include "media/ShapePainter.h"

namespace tally::media {

using stage::Matrix;
using stage::Node;

namespace {

// Anti-aliasing reaches a pixel beyond an outline.
constexpr double kEdgePad = 1.5;

// Replaces the context's matrix rather than adding to it, since a record's matrix already leads
// from the node's coordinates to surface pixels.
void setMatrix(cairo_t* cr, const Matrix& m) {
    const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

// Cairo puts a context into a lasting error state when it is given a matrix without an inverse, so
// `shows` treats such a node as hidden. A scale of 1e-7 both ways has determinant 1e-14 and is
// refused; NaN and infinity fail the finite tests.
bool invertible(const Matrix& m) {
    const double det = m.determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool outerGlow(const stage::Glow& f) {
    return !f.inner && f.alpha > 0 && f.strength > 0;
}

struct SurfaceUnref {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

// The kind is settled when a record is made, and the static casts in the measuring and drawing
// code rely on it.
Renderer::Content Renderer::contentOf(const Node& n) {
    if (dynamic_cast<const stage::ShapeNode*>(&n)) return Content::Shape;
    if (dynamic_cast<const stage::DrawingNode*>(&n)) return Content::Drawing;
    if (dynamic_cast<const stage::ImageNode*>(&n)) return Content::Image;
    if (dynamic_cast<const stage::TextField*>(&n)) return Content::Text;
    return Content::None;
}

// What the last update saw of a node, compared with the live node to find what changed. `content`
// and `box` are in surface pixels, and `m` leads from the node's own coordinates to them.
struct Renderer::Record {
    std::weak_ptr<const Node> self;
    Content kind = Content::None;
    // False for a node that no shared pointer holds; its weak reference is empty from the start,
    // so expiry says nothing about it and `alive` takes it as living.
    bool owned = false;
    const Node* parent = nullptr;
    std::uint64_t revision = 0;
    Matrix m;
    bool visible = true;
    double alpha = 1;
    stage::Tint color;
    std::vector<stage::Glow> glows;
    PixelBox content;  // own drawing
    PixelBox box;      // own drawing, visible children and glow
    std::vector<const Node*> children;

    // Compared as an address and not followed: it reveals a swapped shape or picture even when the
    // new one has the same bounds.
    const void* contentKey = nullptr;  // the shape or image drawn
    std::unique_ptr<DrawingLayer> layer;
    LayoutPtr layout;       // made again from text, style and width when let go
    stage::Rect ink;        // the layout's ink box, kept when the layout is let go
    bool measured = false;  // text, style, boxWidth and ink hold the field's
    std::string text;
    stage::TextStyle style;
    double boxWidth = -1;
    std::unique_ptr<cairo_surface_t, SurfaceUnref> filtered;  // node with its glow, at `filteredBox`
    PixelBox filteredBox;

    bool alive(const Node& n) const { return !owned || (!self.expired() && self.lock().get() == &n); }
    // Lets go of what is made again when next drawn: the layout, the glow
    // pixels, a drawing's kept pixels.
    void letGo() {
        layout.reset();
        filtered.reset();
        layer.reset();
    }
};

// The lifted node as pixels, drawn once and copied while it only moves by
// whole pixels. `pixels` stays empty for the first frame of a look: a node
// whose look keeps changing (a playing clip) is drawn as usual.
struct Renderer::LiftedImage {
    std::unique_ptr<cairo_surface_t, SurfaceUnref> pixels;  // device offset: they lie where `m` drew them
    Matrix m;
    std::uint64_t revision = 0;
    double alpha = 1;
    stage::Tint color;
    std::vector<stage::Glow> glows;

    // The same pixels, moved by whole pixels.
    bool sameLook(const Node& n, const Matrix& now) const {
        if (revision != n.revision() || alpha != n.alpha() || color != n.tint() || glows != n.glows())
            return false;
        // A change of scale, turn or skew would need the pixels drawn anew; a plain shift does
        // not.
        if (m.a != now.a || m.b != now.b || m.c != now.c || m.d != now.d) return false;
        const double dx = now.tx - m.tx, dy = now.ty - m.ty;
        // A move by part of a pixel changes the anti-aliased edges. From tx 10.25 to 13.25 the
        // pixels can be reused; from 10.25 to 13.5 the shift is 3.25, and they cannot.
        return std::abs(dx - std::round(dx)) < 1e-6 && std::abs(dy - std::round(dy)) < 1e-6;
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::liftedImageKept() const {
    return liftedImage_ && liftedImage_->pixels;
}

// With no target remembered, the next `render` takes the full path, which also clears the backdrop
// and draws the whole surface.
void Renderer::invalidate() {
    records_.clear();
    liftedImage_.reset();
    target_ = nullptr;
}

// Forgets a node and the records below it by address alone, so the nodes themselves may already be
// gone. The child list is moved out first because erasing the record destroys it. A child whose
// record names another parent has moved there and keeps its record.
void Renderer::erase(const Node* key) {
    auto it = records_.find(key);
    if (it == records_.end()) return;
    const std::vector<const Node*> children = std::move(it->second.children);
    records_.erase(it);
    for (const Node* c : children) {
        auto ci = records_.find(c);
        if (ci != records_.end() && ci->second.parent == key) erase(c);
    }
}

// Finds the node's record or starts a new one. When `fresh` comes back true, the record holds just
// its identity, and the caller must fill it with `refresh` before relying on its box.
Renderer::Record& Renderer::recordFor(const Node& n, const Node* parent, bool& fresh) {
    auto it = records_.find(&n);
    if (it != records_.end() && it->second.alive(n) && it->second.parent == parent) {
        fresh = false;
        return it->second;
    }
    if (it != records_.end()) {
        // Another node at this address, or this node moved here from elsewhere.
        damage_.add(it->second.box);
        if (keepsBackdropDamage()) sceneDamage_.add(it->second.box);
        erase(&n);
    }
    fresh = true;
    Record& r = records_[&n];
    r.self = n.weak_from_this();
    r.owned = !r.self.expired();
    r.parent = parent;
    r.kind = contentOf(n);
    return r;
}

bool Renderer::shows(const Node& n, const Matrix& m) const {
    return n.visible() && invertible(m) && (n.alpha() > 0 || n.tint().alphaOffset > 0);
}

// `damage_` decides what this frame draws; `sceneDamage_` decides which backdrop tiles are out of
// date.
void Renderer::addDamage(const PixelBox& box) {
    damage_.add(box);
    if (keepsBackdropDamage()) sceneDamage_.add(box);
}

// Compares a node with its record, adds the damage and returns the box of its subtree. A new node,
// or one whose own look changed, is refreshed whole; an unchanged one ends the walk; otherwise its
// own drawing and its children are compared piece by piece. The reference `r` is held while
// children add and erase records, so the container must keep references to other elements valid.
PixelBox Renderer::update(const Node& n, const Matrix& m, const Node* parent) {
    // Puts the flag back on whichever return is taken. While it is set, the recursion below the
    // lifted node sees it too.
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{inLifted_, inLifted_};
    if (&n == lifted_) inLifted_ = true;
    bool fresh = false;
    Record& r = recordFor(n, parent, fresh);
    if (fresh) {
        const PixelBox box = refresh(n, m, r);
        addDamage(box);
        return box;
    }
    const bool ownChanged = r.visible != n.visible() || r.m != m || r.alpha != n.alpha() ||
                            r.color != n.tint() || r.glows != n.glows();
    // This skips the whole subtree, so a node's revision has to change whenever anything below it
    // does.
    if (!ownChanged && r.revision == n.revision()) return r.box;
    // With a glow, a small change in a child alters the blur around it as well, so damaging the
    // child's box would be too little.
    if (ownChanged || !n.glows().empty() || !shows(n, m)) {
        // The whole subtree looks different (or its glow does): old and new boxes.
        addDamage(r.box);
        const PixelBox box = refresh(n, m, r);
        addDamage(box);
        return box;
    }
    r.revision = n.revision();
    addDamage(updateContent(n, m, r));

    std::vector<const Node*> now;
    now.reserve(n.children().size());
    for (const auto& k : n.children()) now.push_back(k.get());
    if (now != r.children) {
        const std::unordered_set<const Node*> present(now.begin(), now.end());
        const std::unordered_set<const Node*> before(r.children.begin(), r.children.end());
        std::vector<const Node*> keptBefore, keptNow;
        for (const Node* c : r.children) {
            auto ci = records_.find(c);
            if (!present.count(c)) {
                // A child already met under its new parent in this walk has a record naming that
                // parent; erasing it here would lose the new state.
                if (ci != records_.end() && ci->second.parent == &n) {
                    addDamage(ci->second.box);
                    erase(c);
                }
            } else {
                keptBefore.push_back(c);
            }
        }
        for (const Node* c : now)
            if (before.count(c)) keptNow.push_back(c);
        // The lists hold the children present both before and now, each in its own order. From a,
        // b, c to a, d, c both are a, c, so the added and removed nodes' own boxes suffice. From
        // a, b, c to c, a they are a, c and c, a, and the overlaps may look different.
        if (keptBefore != keptNow) {
            // Stacking order changed: the children that stayed are drawn again.
            for (const Node* c : keptNow) {
                auto ci = records_.find(c);
                if (ci != records_.end()) addDamage(ci->second.box);
            }
        }
        r.children = std::move(now);
    }
    // No room for a glow is needed here, because nodes with glows took the `refresh` path above.
    PixelBox box = r.content;
    for (const auto& k : n.children()) box.unite(update(*k, m * k->matrix(), &n));
    r.box = box;
    return box;
}

// Copies the node's present state into the record and rebuilds everything below it without
// comparing. Callers damage the old and the new box, which is why the result of `updateContent` is
// ignored here.
PixelBox Renderer::refresh(const Node& n, const Matrix& m, Record& r) {
    r.revision = n.revision();
    r.m = m;
    r.visible = n.visible();
    r.alpha = n.alpha();
    r.color = n.tint();
    r.glows = n.glows();
    r.filtered.reset();

    std::vector<const Node*> now;
    now.reserve(n.children().size());
    for (const auto& k : n.children()) now.push_back(k.get());
    const bool visibleNow = shows(n, m);
    const std::unordered_set<const Node*> present(now.begin(), now.end());
    // A hidden node keeps no records of its children; they are made afresh when it shows again.
    // The parent test spares children that have moved elsewhere.
    for (const Node* c : r.children) {
        auto ci = records_.find(c);
        if ((!visibleNow || !present.count(c)) && ci != records_.end() && ci->second.parent == &n) erase(c);
    }
    if (!visibleNow) {
        r.children.clear();
        r.content = r.box = {};
        r.layer.reset();
        return {};
    }
    r.children = std::move(now);
    r.content = {};
    updateContent(n, m, r);
    PixelBox box = r.content;
    for (const auto& k : n.children()) {
        bool fresh = false;
        Record& kr = recordFor(*k, &n, fresh);
        box.unite(refresh(*k, m * k->matrix(), kr));
    }
    int spreadX = 0, spreadY = 0;
    for (const auto& f : r.glows) {
        if (!outerGlow(f)) continue;
        spreadX = std::max(spreadX, glowSpread(f.blurX, scale_, f.quality) + 1);
        spreadY = std::max(spreadY, glowSpread(f.blurY, scale_, f.quality) + 1);
    }
    r.box = box.padded(spreadX, spreadY);
    return r.box;
}

// Measures the node's own drawing and returns the pixels to draw again: old and new boxes
// together, or an empty box when nothing changed. A drawing returns early with what its layer
// reports, so one added segment need not damage the whole drawing.
PixelBox Renderer::updateContent(const Node& n, const Matrix& m, Record& r) {
    const PixelBox before = r.content;
    const void* keyBefore = r.contentKey;
    bool changed = false;
    if (r.kind == Content::Shape) {
        const auto* shape = static_cast<const stage::ShapeNode*>(&n);
        r.contentKey = shape->shape().get();
        r.content = PixelBox::transformed(m, shape->contentBounds()).padded(kEdgePad, kEdgePad);
        if (!shape->shape() || shape->shape()->paths().empty()) r.content = {};
    } else if (r.kind == Content::Drawing) {
        const auto* drawing = static_cast<const stage::DrawingNode*>(&n);
        if (!r.layer) r.layer = std::make_unique<DrawingLayer>();
        const PixelBox layerChange = r.layer->update(drawing->strokes(), m, surfaceBox_);
        r.content = r.layer->box();
        return layerChange;
    } else if (r.kind == Content::Image) {
        const auto* image = static_cast<const stage::ImageNode*>(&n);
        r.contentKey = image->image().get();
        r.content = image->image()
                        ? PixelBox::transformed(m, image->contentBounds()).padded(kEdgePad, kEdgePad)
                        : PixelBox{};
    } else if (r.kind == Content::Text) {
        const auto* field = static_cast<const stage::TextField*>(&n);
        // Laying out text is costly, so a field that only moves reuses its stored ink box. That
        // box also outlives the layout itself.
        if (!r.measured || r.text != field->text() || !(r.style == field->style()) ||
            r.boxWidth != field->boxWidth()) {
            r.measured = true;
            r.text = field->text();
            r.style = field->style();
            r.boxWidth = field->boxWidth();
            r.layout = layoutText(r.text, r.style, r.boxWidth);
            r.ink = inkRect(r.layout.get());
            // New text can have the very same ink box as the old, so the box comparison below
            // would miss the change.
            changed = true;
        }
        const stage::Rect ink = r.ink;
        PixelBox local = ink.width > 0 && ink.height > 0 ? PixelBox::of(ink) : PixelBox{};
        // A field with ink covers at least its stated box. Ink from 10,4 to 90,24 in a box of 100
        // by 30 gives 0,0 to 100,30, and under an identity matrix the padding makes that -1.5,-1.5
        // to 101.5,31.5. Without ink the box stays empty and nothing is drawn.
        if (field->boxWidth() > 0 && field->boxHeight() > 0 && !local.empty)
            local.unite(PixelBox{0, 0, field->boxWidth(), field->boxHeight(), false});
        r.content = local.empty ? PixelBox{}
                                : PixelBox::transformed(
                                      m, {local.x0, local.y0, local.x1 - local.x0, local.y1 - local.y0})
                                      .padded(kEdgePad, kEdgePad);
    }
    if (!changed && r.content == before && r.contentKey == keyBefore) return {};
    PixelBox damage = before;
    damage.unite(r.content);
    return damage;
}

// Draws the stage into an image surface and returns the boxes drawn, in surface pixels; the list
// is overwritten by the next call. A null target, another kind of surface or an empty one gives an
// empty list. Between calls the target must keep its pixels, because undamaged areas are not drawn
// again.
const std::vector<PixelBox>& Renderer::render(const stage::Stage& stage, cairo_surface_t* target) {
    drawn_.clear();
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return drawn_;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    if (width <= 0 || height <= 0) return drawn_;
    const PixelBox surfaceBox{0, 0, double(width), double(height), false};
    const bool full = target != target_ || !(surfaceBox == surfaceBox_) || &stage != stage_ ||
                      stage.width() != stageWidth_ || stage.height() != stageHeight_;
    if (full) {
        records_.clear();
        target_ = target;
        stage_ = &stage;
        stageWidth_ = stage.width();
        stageHeight_ = stage.height();
    }
    const Letterbox letterbox(stage.width(), stage.height(), width, height);
    // Set before `update`, which uses the scale for the reach of glows and the surface box as the
    // limit of drawing layers.
    scale_ = letterbox.scale();
    surfaceBox_ = surfaceBox;
    damage_ = Damage(surfaceBox_);
    sceneDamage_ = Damage(surfaceBox_);
    if (full) damage_.add(surfaceBox_);

    // The backdrop belongs to one node: it is kept between that node's
    // drags (a child often picks the same tile up again) and dropped when
    // another node is dragged or the node is gone.
    const Node* dragged = stage.dragged();
    if (full || (dragged && dragged != backdropOwner_) || (backdropOwner_ && backdropOwnerRef_.expired())) {
        backdrop_.clear();
        backdropOwner_ = dragged;
        backdropOwnerRef_ = dragged ? dragged->weak_from_this() : std::weak_ptr<const Node>();
    }
    // Unlike the backdrop, the lifted image goes as soon as the drag ends. The expiry test catches
    // a new node at the old one's address.
    if (full || dragged != lifted_ || (lifted_ && liftedRef_.expired())) {
        liftedImage_.reset();
        lifted_ = dragged;
        liftedRef_ = dragged ? dragged->weak_from_this() : std::weak_ptr<const Node>();
    }
    update(stage, letterbox.matrix() * stage.matrix(), nullptr);
    drawn_ = damage_.boxes();
    if (drawn_.empty()) return drawn_;

    cairo_t* cr = cairo_create(target);
    // Boxes that overlap still clip as one area: they are wound the same way, and Cairo's default
    // fill rule is the winding rule.
    for (const auto& b : drawn_) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_clip(cr);
    // `liftable` follows `lifted_`, so the null test has to come before it.
    const bool overBackdrop = !full && lifted_ && liftable(stage);
    if (!overBackdrop && lifted_) backdrop_.clear();
    // Stale tiles must go before `paint` below, which copies the tiles it still holds.
    backdrop_.forget(sceneDamage_.boxes());
    // Draws one tile with everything that comes before the lifted node. `draw` sets
    // `reachedLifted_` on the way, so it is cleared for each tile. `view_` points at the caller's
    // area and is reset before that can go away.
    const auto below = [&](cairo_t* tile, const PixelBox& area) {
        paintBase(tile, letterbox);
        pass_ = Pass::Below;
        reachedLifted_ = false;
        view_ = &area;
        draw(tile, stage, true);
        view_ = nullptr;
    };
    if (overBackdrop && backdrop_.paint(cr, drawn_, surfaceBox_, below)) {
        // The letterbox bars came with the backdrop; the art stays inside.
        clipToStage(cr, letterbox);
        pass_ = Pass::LiftedAndAbove;
    } else {
        // Reached when the backdrop cannot be used or a tile could not be made: the damage is then
        // drawn from the bottom up, as without a drag.
        if (lifted_) backdrop_.clear();
        paintBase(cr, letterbox);
        pass_ = Pass::All;
        // Under a cover (the start screen's, a menu's or an activity's
        // background) nothing needs drawing.
        PixelBox area;
        for (const auto& b : drawn_) area.unite(b);
        const stage::Rect view = letterbox.viewport();
        // The bars belong to no node, so a cover need only hide the damage within the stage's
        // viewport.
        area = area.intersected(PixelBox::of(view));
        // `findCover` appends to the path and leaves clearing it to its callers.
        coverPath_.clear();
        cover_ = findCover(stage, area);
    }
    reachedLifted_ = false;
    reachedCover_ = false;
    draw(cr, stage, true);
    cover_ = nullptr;
    pass_ = Pass::All;
    cairo_destroy(cr);
    cairo_surface_flush(target);
    // Looks for a cover over the whole visible stage rather than this frame's damage, since caches
    // are worth dropping only for what stays hidden.
    restUnderCover(stage, PixelBox::of(letterbox.viewport()).intersected(surfaceBox_));
    return drawn_;
}

// Lets go of caches under a cover once, when that cover first appears, not again in each frame it
// stays. Nodes drawn under it later make their caches again.
void Renderer::restUnderCover(const stage::Stage& stage, const PixelBox& view) {
    coverPath_.clear();
    const Node* cover = findCover(stage, view);
    // The same node, unless it is gone and another took its address.
    if (cover == restCover_ && (!cover || !restCoverOwned_ || !restCoverRef_.expired())) return;
    restCover_ = cover;
    restCoverRef_ = cover ? cover->weak_from_this() : std::weak_ptr<const Node>();
    restCoverOwned_ = !restCoverRef_.expired();
    if (!cover) return;
    ++coversSeen_;
    const std::unordered_set<const Node*> path(coverPath_.begin(), coverPath_.end());
    letGoBelow(stage, *cover, path);
}

// Walks in drawing order and returns true once the cover is met. Callers then stop, so siblings
// after it, which lie above, keep their caches. A node off the path that is met before the cover
// is hidden with its whole subtree.
bool Renderer::letGoBelow(const Node& n, const Node& cover, const std::unordered_set<const Node*>& path) {
    if (&n == &cover) return true;
    if (!path.count(&n)) {
        letGoAll(n);
        return false;
    }
    // Its own drawing and the children before the cover's lie under it.
    if (auto it = records_.find(&n); it != records_.end()) it->second.letGo();
    for (const auto& k : n.children())
        if (letGoBelow(*k, cover, path)) return true;
    return false;
}

// The records stay, with their boxes, matrices and text, so `update` can still compare; just the
// pixels and layouts have to be made again.
void Renderer::letGoAll(const Node& n) {
    if (auto it = records_.find(&n); it != records_.end()) it->second.letGo();
    for (const auto& k : n.children()) letGoAll(*k);
}

// Drops the layouts, and the decoded pictures that no living node with a record still uses. Either
// is made again when next drawn.
void Renderer::releaseCaches() {
    std::unordered_set<std::string> drawnImages;
    for (auto& [key, r] : records_) {
        r.layout.reset();
        if (r.kind != Content::Image) continue;
        // A node removed since the last frame may have taken its image along.
        if (const auto node = r.self.lock())
            if (const auto& image = static_cast<const stage::ImageNode&>(*node).image())
                drawnImages.insert(image->id);
    }
    images_.keepOnly(drawnImages);
}

std::size_t Renderer::layoutsHeld() const {
    return std::size_t(std::count_if(records_.begin(), records_.end(),
                                     [](const auto& entry) { return entry.second.layout != nullptr; }));
}

// Without an owner, the next drag starts a new backdrop. The lifted node's own image is not
// touched.
void Renderer::releaseKept() {
    backdrop_.clear();
    backdropOwner_ = nullptr;
    backdropOwnerRef_.reset();
}

// The source operator replaces what was there, alpha included. Black fills the current clip, then
// the clip shrinks to the viewport for the white. That clip stays in force on return, which keeps
// the nodes drawn next off the bars.
void Renderer::paintBase(cairo_t* cr, const Letterbox& letterbox) const {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    clipToStage(cr, letterbox);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Renderer::clipToStage(cairo_t* cr, const Letterbox& letterbox) {
    const stage::Rect view = letterbox.viewport();
    cairo_rectangle(cr, view.x, view.y, view.width, view.height);
    cairo_clip(cr);
}

// Whether the picture can be split at the lifted node, with what lies below it coming from tiles.
// An ancestor with a tint, transparency or an outer glow is composed as one group and cannot be
// split. It also refreshes `liftedPlace_` and clears the tiles when the place changed: moving from
// child index 2 to 3 puts one more sibling underneath.
bool Renderer::liftable(const stage::Stage& stage) {
    if (lifted_->stage() != &stage || !records_.count(lifted_)) return false;
    // The lifted node's place in the tree: every ancestor and the index of
    // the child it holds. Another place means other nodes below it.
    std::vector<std::pair<const Node*, std::size_t>> place;
    for (const Node* n = lifted_; n != &stage; n = n->parent()) {
        const Node* up = n->parent();
        if (!up) return false;
        const auto& kids = up->children();
        const auto at = std::find_if(kids.begin(), kids.end(), [n](const auto& k) { return k.get() == n; });
        auto it = records_.find(up);
        if (at == kids.end() || it == records_.end()) return false;
        const Record& r = it->second;
        const bool layered = !up->tint().isIdentity() || std::clamp(up->alpha(), 0.0, 1.0) < 1 ||
                             std::any_of(r.glows.begin(), r.glows.end(), outerGlow);
        if (layered) return false;
        place.emplace_back(up, std::size_t(at - kids.begin()));
    }
    if (place != liftedPlace_) {
        backdrop_.clear();
        liftedPlace_ = std::move(place);
    }
    return true;
}

// Decides whether a node is drawn, by pass, then by cover, then by its box. `reachedLifted_` and
// `reachedCover_` are shared by the whole recursion, so they must be false before a walk starts at
// the stage.
void Renderer::draw(cairo_t* cr, const Node& n, bool cull) {
    if (pass_ == Pass::Below) {
        // Once the lifted node is met, whatever follows in drawing order lies above it and stays
        // out of the tile.
        if (reachedLifted_) return;
        if (&n == lifted_) {
            reachedLifted_ = true;
            return;
        }
    } else if (pass_ == Pass::LiftedAndAbove && !reachedLifted_) {
        if (&n == lifted_) {
            // From here on, nodes fall through to normal drawing, so later siblings land over the
            // lifted node.
            reachedLifted_ = true;
            drawLifted(cr, n);
            return;
        } else {
            // Below the lifted node: only the way down to it.
            if (std::none_of(liftedPlace_.begin(), liftedPlace_.end(),
                             [&n](const auto& step) { return step.first == &n; }))
                return;
            for (const auto& k : n.children()) draw(cr, *k, cull);
            return;
        }
    }
    // Walking straight to the children skips any group of the node on the path. That loses
    // nothing, because `findCover` accepts no ancestor with a tint, transparency or an outer glow.
    if (cover_ && !reachedCover_) {
        if (&n == cover_) {
            reachedCover_ = true;
        } else if (std::find(coverPath_.begin(), coverPath_.end(), &n) != coverPath_.end()) {
            // Its own drawing and the children before the cover's lie under it.
            for (const auto& k : n.children()) draw(cr, *k, cull);
            return;
        } else {
            ++coveredSkips_;
            return;
        }
    }
    auto it = records_.find(&n);
    if (it == records_.end()) return;
    Record& r = it->second;
    // `cull` is false while drawing into pixels that will be kept: parts outside this frame's
    // damage must be in them too.
    if (r.box.empty || (cull && !inView(r.box))) return;
    drawNode(cr, n, r, cull);
}

// Finds the topmost node whose opaque rectangle hides all of `area`, or null. Children are tried
// last to first, since later ones lie on top, and before the node's own drawing, which lies under
// them. On success `coverPath_` holds the ancestors from the cover's parent up to the root.
const Node* Renderer::findCover(const Node& n, const PixelBox& area) {
    auto it = records_.find(&n);
    if (it == records_.end() || area.empty) return nullptr;
    const Record& r = it->second;
    // The box takes in the children, so when it does not hold the area, nothing below can either,
    // and the subtree is skipped.
    if (r.box.empty || !r.box.contains(area)) return nullptr;
    const bool asItIs =
        n.tint().isIdentity() && n.alpha() >= 1 && std::none_of(r.glows.begin(), r.glows.end(), outerGlow);
    if (!asItIs) return nullptr;
    const auto& kids = n.children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
        if (const Node* found = findCover(**k, area)) {
            coverPath_.push_back(&n);
            return found;
        }
    }
    if (r.kind != Content::Shape || r.content.empty) return nullptr;
    const auto& shape = static_cast<const stage::ShapeNode&>(n).shape();
    const std::optional<stage::Rect> rect = shape ? opaqueRect(*shape) : std::nullopt;
    // Only straight on (a turned rectangle covers no box exactly).
    if (!rect || r.m.b != 0 || r.m.c != 0) return nullptr;
    // A rectangle of 60 by 30 at scale 2 covers 0,0 to 120,60 and so hides an area of 0,0 to
    // 100,50.
    return PixelBox::transformed(r.m, *rect).contains(area) ? &n : nullptr;
}

void Renderer::drawNode(cairo_t* cr, const Node& n, Record& r, bool cull) {
    if (std::any_of(r.glows.begin(), r.glows.end(), outerGlow)) {
        drawFiltered(cr, n, r);
        return;
    }
    drawBody(cr, n, r, cull, std::clamp(n.alpha(), 0.0, 1.0));
}

// Draws the dragged node in one of three ways. The first frame of a look is drawn as usual and the
// look noted; the next frame with the same look makes the pixels; later ones copy them.
void Renderer::drawLifted(cairo_t* cr, const Node& n) {
    auto it = records_.find(&n);
    if (it == records_.end()) return;
    Record& r = it->second;
    if (r.box.empty || !inView(r.box)) return;
    if (!liftedImage_ || !liftedImage_->sameLook(n, r.m)) {
        liftedImage_.reset(new LiftedImage{nullptr, r.m, n.revision(), n.alpha(), n.tint(), n.glows()});
        drawNode(cr, n, r, true);
        return;
    }
    LiftedImage& image = *liftedImage_;
    if (!image.pixels) {
        // Kept only when whole on the surface (its glow is cut at the edges)
        // and not too large to hold.
        constexpr double kMaxPixels = 512.0 * 512.0;
        // The limit is on the product, not the sides: 600 by 400 makes 240000 pixels, under
        // 262144, and is kept.
        const PixelBox box = r.box.rounded();
        const double w = box.x1 - box.x0, h = box.y1 - box.y0;
        if (!(box.intersected(surfaceBox_) == box) || w * h > kMaxPixels) {
            drawNode(cr, n, r, true);
            return;
        }
        std::unique_ptr<cairo_surface_t, SurfaceUnref> pixels(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h)));
        if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) {
            drawNode(cr, n, r, true);
            return;
        }
        // Lets the node draw with its usual surface coordinates: for a box starting at 300,200
        // that point lands on the image's 0,0. As a source the offset works the other way, so the
        // pixels return to their place without adding the box's corner.
        cairo_surface_set_device_offset(pixels.get(), -box.x0, -box.y0);
        cairo_t* pc = cairo_create(pixels.get());
        drawNode(pc, n, r, false);
        cairo_destroy(pc);
        cairo_surface_flush(pixels.get());
        image.pixels = std::move(pixels);
        // Later shifts are counted from where these pixels were drawn, not from the frame that
        // first noted the look.
        image.m = r.m;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Drawn at tx 40.5 and now at 57.5, the image is shifted by 17. Rounding removes the tiny
    // error that `sameLook` lets through.
    cairo_set_source_surface(cr, image.pixels.get(), std::round(r.m.tx - image.m.tx),
                             std::round(r.m.ty - image.m.ty));
    cairo_paint(cr);
    cairo_restore(cr);
}

// Draws the node's own content and then its children over it. Two black shapes that overlap, each
// painted at alpha 0.5, would cover 0.75 where they meet; drawn whole into a group and faded once,
// they cover 0.5 throughout. A see-through node with children therefore gets a group.
void Renderer::drawBody(cairo_t* cr, const Node& n, Record& r, bool cull, double alpha) {
    const stage::Tint& ct = n.tint();
    bool single = n.children().empty();
    if (r.kind == Content::Shape) {
        const auto& shape = static_cast<const stage::ShapeNode&>(n).shape();
        single = single && shape && shape->drawsOnce();
    }
    if (r.kind == Content::Drawing) single = false;  // its runs overlap
    // A group only where painting at once would differ: a colour transform,
    // or a see-through node whose parts overlap.
    const bool group = !ct.isIdentity() || (alpha < 1 && !single);
    if (group) cairo_push_group(cr);
    drawContent(cr, n, r, group ? 1.0 : alpha);
    for (const auto& k : n.children()) draw(cr, *k, cull);
    if (!group) return;
    if (!ct.isIdentity()) {
        cairo_surface_t* layer = cairo_get_group_target(cr);
        // The tint works on image pixels, which a group's target need not offer directly.
        // Unmapping writes them back and has to happen before the group is popped.
        cairo_surface_t* image = cairo_surface_map_to_image(layer, nullptr);
        applyTint(image, ct);
        cairo_surface_unmap_image(layer, image);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void Renderer::drawContent(cairo_t* cr, const Node& n, Record& r, double alpha) {
    // An empty box also stands for a missing shape or picture, as `updateContent` sets it, so the
    // pointers followed below are not null.
    if (r.content.empty || alpha <= 0) return;
    setMatrix(cr, r.m);
    if (r.kind == Content::Shape) {
        drawShape(cr, *static_cast<const stage::ShapeNode&>(n).shape(), alpha);
    } else if (r.kind == Content::Drawing) {
        const auto& strokes = static_cast<const stage::DrawingNode&>(n).strokes();
        // The layer is gone after `letGo`; it is built again here from the whole drawing.
        if (!r.layer) {
            r.layer = std::make_unique<DrawingLayer>();
            r.layer->update(strokes, r.m, surfaceBox_);
        }
        // No alpha is passed on: `drawBody` puts a see-through drawing into a group, so it arrives
        // here at 1.
        r.layer->paint(cr, strokes);
    } else if (r.kind == Content::Image) {
        const stage::ImageData& data = *static_cast<const stage::ImageNode&>(n).image();
        cairo_surface_t* image = images_.surfaceFor(data);
        if (!image) return;
        const int sw = cairo_image_surface_get_width(image), sh = cairo_image_surface_get_height(image);
        if (sw <= 0 || sh <= 0) return;
        cairo_save(cr);
        // Fits the decoded pixels to the stated size: a PNG 200 pixels wide with a stated width of
        // 100 is scaled by 0.5. The rectangle below is then in PNG pixels.
        if (data.width > 0 && data.height > 0)
            cairo_scale(cr, double(data.width) / sw, double(data.height) / sh);
        cairo_rectangle(cr, 0, 0, sw, sh);
        // Needed with the padded edges below, which would otherwise spread the border colours over
        // the whole clip.
        cairo_clip(cr);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Edge pixels stretch to the image's border rather than fade into nothing.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    } else if (r.kind == Content::Text) {
        const std::uint32_t rgb = static_cast<const stage::TextField&>(n).style().rgb;
        // Red is in the high byte: 0xFF8000 gives 1, about 0.5 and 0.
        cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                              (rgb & 0xFF) / 255.0, alpha);
        if (!r.layout) r.layout = layoutText(r.text, r.style, r.boxWidth);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, r.layout.get());
        cairo_new_path(cr);
    }
}

// Composes the node with its outer glows once and copies the result from then on. `refresh` drops
// it when the node moves, changes its look or has a change below it.
void Renderer::drawFiltered(cairo_t* cr, const Node& n, Record& r) {
    if (!r.filtered) {
        int spreadX = 0, spreadY = 0;
        for (const auto& f : r.glows) {
            if (!outerGlow(f)) continue;
            spreadX = std::max(spreadX, glowSpread(f.blurX, scale_, f.quality) + 1);
            spreadY = std::max(spreadY, glowSpread(f.blurY, scale_, f.quality) + 1);
        }
        // Parts just off the surface still glow onto it.
        const PixelBox area = r.box.intersected(surfaceBox_.padded(spreadX, spreadY)).rounded();
        if (area.empty) return;
        const int w = int(area.x1 - area.x0), h = int(area.y1 - area.y0);
        cairo_surface_t* body = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_set_device_offset(body, -area.x0, -area.y0);
        cairo_t* bc = cairo_create(body);
        // Drawn at full alpha, so the node and its glow fade together in the copy at the end.
        drawBody(bc, n, r, false, 1.0);
        cairo_destroy(bc);
        // From here the surfaces are matched pixel for pixel from their corners; `filteredBox`
        // holds the place for the final copy.
        cairo_surface_set_device_offset(body, 0, 0);
        // Each glow is made from the result of the one before, so a later glow also surrounds the
        // earlier ones.
        for (const auto& f : r.glows) {
            if (!outerGlow(f)) continue;
            // The glow lies under the node: node over glow.
            cairo_surface_t* glow =
                makeGlow(body, f, glowRadius(f.blurX, scale_), glowRadius(f.blurY, scale_));
            cairo_t* gc = cairo_create(glow);
            cairo_set_source_surface(gc, body, 0, 0);
            cairo_paint(gc);
            cairo_destroy(gc);
            // The new surface takes over as `body` once the old one is painted on it; the last is
            // handed to the record, which frees it.
            cairo_surface_destroy(body);
            body = glow;
        }
        r.filtered.reset(body);
        r.filteredBox = area;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, r.filtered.get(), r.filteredBox.x0, r.filteredBox.y0);
    cairo_rectangle(cr, r.filteredBox.x0, r.filteredBox.y0, r.filteredBox.x1 - r.filteredBox.x0,
                    r.filteredBox.y1 - r.filteredBox.y0);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, std::clamp(n.alpha(), 0.0, 1.0));
    cairo_restore(cr);
}

// Draws one frame of the stage into a PNG file. `error` may be null and is written just on
// failure.
bool writePng(const stage::Stage& stage, const std::string& path, int width, int height, std::string* error) {
    // One bad side replaces both: asking for 300 by 0 on a stage of 550 by 400 gives 550 by 400. A
    // tiny stage still yields at least one pixel each way.
    if (width <= 0 || height <= 0) {
        width = std::max(1, int(std::lround(stage.width())));
        height = std::max(1, int(std::lround(stage.height())));
    }
    std::unique_ptr<cairo_surface_t, SurfaceUnref> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    Renderer renderer;
    renderer.render(stage, surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace tally::media
