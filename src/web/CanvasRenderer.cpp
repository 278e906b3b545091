/*
 * Draws the stage tree on a canvas through the js:: calls, limiting the work to boxes of damage.
 * render() fits the stage to the canvas and runs two passes: update() compares the tree with
 * records_ and gathers boxes in damage_, then draw() walks it again and paints nodes whose
 * recorded box meets the damage. The passes must run in that order, since draw() reads the boxes
 * and glows that update() has stored. full_ marks a frame where all is painted. Text layouts and
 * path ids are cached by address, with a weak reference that tells a reused address from the same
 * object.
 */
#include "web/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "stage/Leaves.h"
#include "web/JsBridge.h"

namespace tally::web {

using stage::Matrix;
using stage::Node;

namespace {

// Anti-aliasing reaches a pixel beyond an outline.
constexpr double kEdgePad = 1.5;
// More boxes of damage than this are drawn as their one enclosing box.
constexpr std::size_t kMaxBoxes = 12;

// A node scaled to nothing on one axis has determinant 0 and covers no area. The translation is
// tested on its own, as the determinant does not contain it.
bool invertible(const Matrix& m) {
    const double det = m.determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool outerGlow(const stage::Glow& g) {
    return !g.inner && g.alpha > 0 && g.strength > 0;
}

// A glow's blur as the radius of one box pass in canvas pixels.
int glowRadius(double blur, double scale) {
    // Blur 6 at scale 2 is a box of 12 pixels, and (12 - 1) / 2 = 5.5 rounds to radius 6. A box of
    // one pixel or less, or NaN, blurs nothing.
    const double box = blur * scale;
    if (!(box > 1)) return 0;
    return int(std::lround((box - 1) / 2));
}

// At alpha 0 a tint with a positive alpha offset can still make pixels visible, so such a node is
// not skipped.
bool shows(const Node& n, const Matrix& m) {
    return n.visible() && invertible(m) && (n.alpha() > 0 || n.tint().alphaOffset > 0);
}

}  // namespace

PixelBox PixelBox::of(const stage::Rect& r, double pad) {
    // One side may be 0: a horizontal line still needs a box, which the padding then gives some
    // height.
    if (!(r.width > 0 || r.height > 0)) return {};
    return {r.x - pad, r.y - pad, r.right() + pad, r.bottom() + pad, false};
}

void PixelBox::unite(const PixelBox& o) {
    if (o.empty) return;
    if (empty) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

bool PixelBox::intersects(const PixelBox& o) const {
    return !empty && !o.empty && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
}

bool CanvasRenderer::inDamage(const PixelBox& box) const {
    if (full_) return !box.empty;
    return std::any_of(damage_.begin(), damage_.end(), [&](const PixelBox& d) { return d.intersects(box); });
}

// The change pass: compares the tree with what was drawn, adds the boxes
// that look different to the damage and returns the node's new box. With
// `refresh` the node is new to the renderer (or its whole look changed):
// its records are written again and the caller damages its box as a whole.
PixelBox CanvasRenderer::update(const Node& n, const Matrix& m, bool refresh) {
    auto it = records_.find(&n);
    // Records are keyed by address, and a new node can sit where a dead one was; the weak
    // reference tells the two apart.
    const bool known =
        it != records_.end() && !it->second.self.expired() && it->second.self.lock().get() == &n;
    Record& r = records_[&n];
    const auto damage = [this, refresh](const PixelBox& b) {
        if (!refresh && !b.empty) damage_.push_back(b);
    };
    const bool ownChanged = !known || r.visible != n.visible() || r.m != m || r.alpha != n.alpha() ||
                            !(r.tint == n.tint()) || r.glows != n.glows();
    r.seen = true;
    if (!refresh && known && !ownChanged && r.revision == n.revision()) return r.box;
    // A glow is made from the whole group, so a change anywhere inside a glowing node changes its
    // halo and damages the full box. The inner call passes refresh = true, which keeps it from
    // coming back here and from adding boxes of its own.
    if (!refresh && (ownChanged || !n.glows().empty())) {
        // The whole subtree looks different: its old box, then the new one.
        damage(r.box);
        const PixelBox box = update(n, m, true);
        damage(box);
        return box;
    }
    const PixelBox before = r.box;
    const bool contentChanged = !known || r.revision != n.revision();
    r.self = n.weak_from_this();
    r.revision = n.revision();
    r.m = m;
    r.visible = n.visible();
    r.alpha = n.alpha();
    r.tint = n.tint();
    r.glows = n.glows();
    // A hidden node keeps a record with an empty box, which makes draw() skip its subtree.
    if (!shows(n, m)) {
        r.children.clear();
        r.box = {};
        return {};
    }
    PixelBox content;
    if (const auto* field = dynamic_cast<const stage::TextField*>(&n)) {
        stage::Rect local = layoutFor(*field).ink;
        if (field->boxWidth() > 0 && field->boxHeight() > 0)
            local = local.united({0, 0, field->boxWidth(), field->boxHeight()});
        content = PixelBox::of(m.apply(local), kEdgePad);
    } else {
        content = PixelBox::of(m.apply(n.contentBounds()), kEdgePad);
    }
    // A leaf's look changed: its old and new boxes.
    if (!refresh && contentChanged && !content.empty && n.children().empty()) {
        damage(before);
        damage(content);
    }
    std::vector<const Node*> now;
    now.reserve(n.children().size());
    for (const auto& k : n.children()) now.push_back(k.get());
    if (!refresh && now != r.children) {
        const std::unordered_set<const Node*> present(now.begin(), now.end());
        bool orderChanged = false;
        // keptAt moves only forward through `now`. From A,B,C to A,C,B it finds A at 0 and B at 2,
        // then runs off the end looking for C, which shows a changed order; a new child in between
        // does not.
        std::size_t keptAt = 0;
        for (const Node* c : r.children) {
            auto ci = records_.find(c);
            if (!present.count(c)) {
                if (ci != records_.end()) {
                    damage(ci->second.box);
                    records_.erase(ci);
                }
                continue;
            }
            // Still here: in the same order as the other children that stayed?
            while (keptAt < now.size() && now[keptAt] != c) ++keptAt;
            if (keptAt == now.size()) orderChanged = true;
        }
        // A new stacking order can change any overlap between siblings, so the box of each child
        // with a record is damaged; children without one are left to the loop below.
        if (orderChanged)
            for (const Node* c : now)
                if (auto ci = records_.find(c); ci != records_.end()) damage(ci->second.box);
    }
    r.children = std::move(now);
    PixelBox box = content;
    for (const auto& k : n.children()) {
        // Asked before update(), which creates the record.
        const bool knownChild = records_.count(k.get()) > 0;
        const PixelBox kb = update(*k, m * k->matrix(), refresh);
        if (!refresh && !knownChild) damage(kb);
        box.unite(kb);
    }
    int spreadX = 0, spreadY = 0;
    for (const auto& g : r.glows) {
        if (!outerGlow(g)) continue;
        // Each pass spreads the blur by one radius, and a pixel of margin is added: radius 6 with
        // quality 2 gives 13. The widest glow on each axis decides.
        spreadX = std::max(spreadX, glowRadius(g.blurX, view_.scale) * std::max(g.quality, 1) + 1);
        spreadY = std::max(spreadY, glowRadius(g.blurY, view_.scale) * std::max(g.quality, 1) + 1);
    }
    if (!box.empty) box = {box.x0 - spreadX, box.y0 - spreadY, box.x1 + spreadX, box.y1 + spreadY, false};
    Record& again = records_[&n];  // the children's records may have moved the table
    again.box = box;
    return box;
}

bool CanvasRenderer::render(const stage::Stage& stage, double pixelWidth, double pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    if (&stage != stage_ || pixelWidth != pixelWidth_ || pixelHeight != pixelHeight_) {
        full_ = true;
        stage_ = &stage;
        pixelWidth_ = pixelWidth;
        pixelHeight_ = pixelHeight;
    }
    if (!full_ && !stage.needsRedraw()) return false;
    view_ = View::fit(stage.width(), stage.height(), pixelWidth, pixelHeight);
    // Without records every node counts as new, so the visible ones are measured and recorded
    // afresh under the new view.
    if (full_) records_.clear();
    damage_.clear();
    for (auto& [node, r] : records_) r.seen = false;
    // Leads from stage units to canvas pixels; draw() must start from this same matrix, or the
    // boxes would not match what is painted.
    const Matrix base = view_.matrix() * stage.matrix();
    update(stage, base, false);
    // Nodes not met any more (taken off with an ancestor): their boxes.
    for (auto it = records_.begin(); it != records_.end();) {
        if (!it->second.seen) {
            if (!it->second.box.empty && it->second.children.empty()) damage_.push_back(it->second.box);
            it = records_.erase(it);
        } else {
            ++it;
        }
    }
    // The map is keyed by address and would otherwise keep an entry for each field ever shown.
    std::erase_if(texts_, [](const auto& e) { return e.second.self.expired(); });

    const PixelBox canvas{0, 0, pixelWidth, pixelHeight, false};
    std::vector<double> boxes;
    if (!full_) {
        std::erase_if(damage_, [&](const PixelBox& b) { return !b.intersects(canvas); });
        if (damage_.empty()) return false;
        if (damage_.size() > kMaxBoxes) {
            PixelBox all;
            for (const auto& b : damage_) all.unite(b);
            // damage_ itself is replaced, because inDamage() must pick the nodes for the same area
            // that is sent to beginFrame().
            damage_ = {all};
        }
        // A box from 10.3 to 20.2 becomes 10 to 21. The added strip is under a pixel, less than
        // kEdgePad, so nodes with ink in it still meet the damage.
        for (const auto& b : damage_) {
            // Whole pixels, so that no half-covered edge is left behind.
            boxes.insert(boxes.end(), {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)});
        }
    }
    js::beginFrame(boxes.data(), int(boxes.size() / 4), view_.x, view_.y, view_.width, view_.height);
    draw(stage, base);
    js::endFrame();
    full_ = false;
    return true;
}

void CanvasRenderer::draw(const Node& n, const Matrix& m) {
    auto it = records_.find(&n);
    if (it == records_.end()) return;
    const Record& r = it->second;
    // A node's box includes its children's, so one miss here saves the whole subtree.
    if (r.box.empty || !shows(n, m) || !inDamage(r.box)) return;
    const bool glows = std::any_of(r.glows.begin(), r.glows.end(), outerGlow);
    const double alpha = std::clamp(n.alpha(), 0.0, 1.0);
    bool single = n.children().empty();
    if (const auto* shape = dynamic_cast<const stage::ShapeNode*>(&n))
        single = single && shape->shape() && shape->shape()->drawsOnce();
    if (dynamic_cast<const stage::DrawingNode*>(&n)) single = false;  // its runs overlap
    // A layer only where painting at once would differ: a colour transform,
    // a glow, or a see-through node whose parts overlap.
    const bool group = glows || !n.tint().isIdentity() || (alpha < 1 && !single);
    if (group) {
        const PixelBox canvas{0, 0, pixelWidth_, pixelHeight_, false};
        PixelBox area = r.box;
        area = {std::floor(std::max(area.x0, canvas.x0 - 64)), std::floor(std::max(area.y0, canvas.y0 - 64)),
                std::ceil(std::min(area.x1, canvas.x1 + 64)), std::ceil(std::min(area.y1, canvas.y1 + 64)),
                false};
        // Returning before pushGroup() keeps each push matched by the popGroup() at the end.
        if (area.x1 <= area.x0 || area.y1 <= area.y0) return;
        js::pushGroup(area.x0, area.y0, area.x1, area.y1);
    }
    // In a group the alpha is applied once, by popGroup(): two overlapping parts painted at 0.5
    // each would reach 0.75 where they overlap. Without a group a see-through node has no
    // children, so alpha need not be passed down to them.
    drawContent(n, m, group ? 1.0 : alpha);
    // Inside a glow every part counts, drawn or not this frame.
    const bool wasFull = full_;
    // With full_ set, inDamage() accepts every non-empty box. The old value returns afterwards, as
    // siblings outside the glow are still filtered.
    if (glows) full_ = true;
    for (const auto& k : n.children()) draw(*k, m * k->matrix());
    full_ = wasFull;
    if (!group) return;
    const stage::Tint& t = n.tint();
    const double tint[8] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                            t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
    std::vector<double> glowData;
    for (const auto& g : r.glows) {
        if (!outerGlow(g)) continue;
        glowData.insert(
            glowData.end(),
            {double(g.color), std::clamp(g.alpha, 0.0, 1.0), double(glowRadius(g.blurX, view_.scale)),
             double(glowRadius(g.blurY, view_.scale)), g.strength, double(std::max(g.quality, 1))});
    }
    js::popGroup(alpha, t.isIdentity() ? nullptr : tint, glowData.data(), int(glowData.size() / 6));
}

void CanvasRenderer::drawContent(const Node& n, const Matrix& m, double alpha) {
    if (alpha <= 0) return;
    if (const auto* shape = dynamic_cast<const stage::ShapeNode*>(&n)) {
        if (!shape->shape() || shape->shape()->paths().empty()) return;
        js::setTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
        drawShape(*shape, alpha);
    } else if (const auto* drawing = dynamic_cast<const stage::DrawingNode*>(&n)) {
        js::setTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
        drawStrokes(drawing->strokes(), alpha);
    } else if (const auto* image = dynamic_cast<const stage::ImageNode*>(&n)) {
        const auto& data = image->image();
        if (!data || data->png.empty()) return;
        js::setTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
        js::drawImage(
            data->id.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(data.get())) : data->id,
            data->png.data(), data->png.size(), data->width, data->height, alpha);
    } else if (const auto* field = dynamic_cast<const stage::TextField*>(&n)) {
        if (field->text().empty()) return;
        js::setTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
        drawText(*field, alpha);
    }
}

int CanvasRenderer::pathIds(const stage::VectorShapePtr& shape) {
    auto it = paths_.find(shape.get());
    // The weak reference must still lead to this shape: an entry left by a dead shape at the same
    // address stands for another outline, and its paths are forgotten.
    if (it != paths_.end() && it->second.shape.lock() == shape) return it->second.first;
    if (it != paths_.end())
        for (int i = 0; i < it->second.count; ++i) js::forgetPath(it->second.first + i);
    // Shapes gone since: their paths go too, now and then.
    if (paths_.size() > 4096) {
        for (auto p = paths_.begin(); p != paths_.end();) {
            if (p->second.shape.expired()) {
                for (int i = 0; i < p->second.count; ++i) js::forgetPath(p->second.first + i);
                p = paths_.erase(p);
            } else {
                ++p;
            }
        }
    }
    // The paths get consecutive ids, so first + i is path i. nextPath_ just moves on, and ids are
    // not handed out twice.
    PathEntry entry{shape, nextPath_, int(shape->paths().size())};
    nextPath_ += entry.count;
    std::vector<double> segs;
    for (int i = 0; i < entry.count; ++i) {
        segs.clear();
        for (const auto& s : shape->paths()[std::size_t(i)].segments) {
            // Seven numbers a segment whatever its kind: the kind, then three points, used or not.
            segs.push_back(double(int(s.kind)));
            for (const auto& p : s.p) segs.insert(segs.end(), {p.x, p.y});
        }
        js::definePath(entry.first + i, segs.data(), int(segs.size() / 7));
    }
    paths_[shape.get()] = entry;
    return entry.first;
}

namespace {

// Sets the paint as the canvas's; false when it draws nothing.
bool setPaint(const stage::Paint& paint, double opacity) {
    using Kind = stage::Paint::Kind;
    switch (paint.kind) {
        case Kind::None:
            return false;
        case Kind::Solid:
            js::paintSolid(paint.rgb, paint.alpha * opacity);
            return true;
        case Kind::Linear:
        case Kind::Radial: {
            std::vector<double> stops;
            for (const auto& s : paint.stops) stops.insert(stops.end(), {s.offset, double(s.rgb), s.alpha});
            if (paint.kind == Kind::Linear)
                js::paintGradient(false, paint.p0.x, paint.p0.y, paint.p1.x, paint.p1.y, 0, stops.data(),
                                  int(paint.stops.size()), opacity);
            else  // from the focal point outwards to the circle
                js::paintGradient(true, paint.p1.x, paint.p1.y, paint.p0.x, paint.p0.y, paint.r, stops.data(),
                                  int(paint.stops.size()), opacity);
            return true;
        }
    }
    return false;
}

}  // namespace

void CanvasRenderer::drawShape(const stage::ShapeNode& node, double alpha) {
    const int first = pathIds(node.shape());
    const auto& paths = node.shape()->paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& path = paths[i];
        const double o = alpha * path.opacity;
        if (o <= 0) continue;
        // setPaint() sets one current paint for the canvas, so it has to come right before the
        // fill or stroke that uses it; the fill goes first and the stroke lies over it.
        if (!path.fill.isNone() && setPaint(path.fill, o)) js::fillPath(first + int(i), path.evenOdd);
        if (!path.stroke.paint.isNone() && path.stroke.width > 0 && setPaint(path.stroke.paint, o))
            js::strokePath(first + int(i), path.stroke.width, int(path.stroke.cap), int(path.stroke.join),
                           path.stroke.miterLimit);
    }
}

void CanvasRenderer::drawStrokes(const stage::Strokes& strokes, double alpha) {
    using Kind = stage::Strokes::Command::Kind;
    std::vector<double> points;
    double width = 0, a = 1;
    std::uint32_t rgb = 0;
    bool styled = false;
    const auto flush = [&] {
        // A run needs a style, a positive width and two points; lines before the first LineStyle
        // draw nothing.
        if (styled && width > 0 && points.size() >= 4)
            js::strokeLines(points.data(), int(points.size() / 2), width, rgb, a * alpha);
        points.clear();
    };
    for (const auto& c : strokes.commands()) {
        switch (c.kind) {
            case Kind::LineStyle:
                if (!points.empty()) {
                    // A new style in mid-line starts its run at the last point, so the line goes
                    // on without a gap; x and y are copied since flush() empties the list.
                    const double x = points[points.size() - 2], y = points.back();
                    flush();
                    points = {x, y};
                }
                width = c.thickness, rgb = c.rgb, a = c.alpha, styled = true;
                break;
            case Kind::MoveTo:
                flush();
                points = {c.x, c.y};
                break;
            case Kind::LineTo:
                // Without a MoveTo the pen starts at the origin.
                if (points.empty()) points = {0, 0};
                points.insert(points.end(), {c.x, c.y});
                break;
        }
    }
    flush();
}

const LaidOutText& CanvasRenderer::layoutFor(const stage::TextField& field) {
    // Both update() and drawText() come here, so an unchanged text is laid out once for measuring
    // and painting. The box height is not compared, as layoutText() does not take it.
    TextEntry& e = texts_[&field];
    if (e.self.expired() || e.self.lock().get() != &field || e.text != field.text() ||
        !(e.style == field.style()) || e.width != field.boxWidth()) {
        e.self = field.weak_from_this();
        e.text = field.text();
        e.style = field.style();
        e.width = field.boxWidth();
        e.layout = layoutText(e.text, e.style, e.width);
    }
    return e.layout;
}

void CanvasRenderer::drawText(const stage::TextField& field, double alpha) {
    // drawContent() has already set the transform, so the run positions are in the field's own
    // units.
    const LaidOutText& layout = layoutFor(field);
    for (const auto& line : layout.lines)
        for (const auto& run : line.runs)
            js::fillText(run.text, layout.font, run.x, line.baseline, field.style().rgb, alpha);
}

}  // namespace tally::web
