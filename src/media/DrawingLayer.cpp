#include "media/DrawingLayer.h"

#include <algorithm>
#include <cmath>

namespace tally::media {
namespace {

using Command = stage::Graphics::Command;

double axisScale(const stage::Matrix& m) {
    return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
}

// Layers grow in steps so that a drawing that spreads does not copy its
// pixels at every frame.
constexpr double kGrowMargin = 128;

}  // namespace

DrawingLayer::~DrawingLayer() { reset(); }

void DrawingLayer::reset() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    extent_ = {};
    inked_ = {};
    drawn_ = 0;
    started_ = false;
    pen_ = {};
    thickness_ = 0;
    rgb_ = 0;
    alpha_ = 1;
    styled_ = false;
}

bool DrawingLayer::canAppend(const stage::Graphics& g, const stage::Matrix& m) const {
    return started_ && g.generation() == generation_ && m == m_ && g.commands().size() >= drawn_;
}

void DrawingLayer::ensureCovers(const PixelBox& box, const PixelBox& limit) {
    const PixelBox need = box.intersected(limit);
    if (need.empty) return;
    if (surface_ && need.intersected(extent_) == need) return;
    PixelBox grown = extent_;
    grown.unite(need.padded(kGrowMargin, kGrowMargin));
    grown = grown.intersected(limit).rounded();
    cairo_surface_t* bigger =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(grown.x1 - grown.x0), int(grown.y1 - grown.y0));
    cairo_surface_set_device_offset(bigger, -grown.x0, -grown.y0);
    if (surface_) {
        // Same placement: the old pixels stay valid where they were.
        cairo_t* cr = cairo_create(bigger);
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface_);
    }
    surface_ = bigger;
    extent_ = grown;
}

PixelBox DrawingLayer::update(const stage::Graphics& g, const stage::Matrix& m, const PixelBox& limit) {
    PixelBox changed;
    if (!canAppend(g, m)) {
        changed = inked_;
        reset();
        started_ = true;
        generation_ = g.generation();
        m_ = m;
    }
    const auto& commands = g.commands();
    if (drawn_ >= commands.size()) return changed;
    const double scale = axisScale(m);
    const bool drawable = std::isfinite(m.determinant()) && std::abs(m.determinant()) > 1e-12;

    // First the box of the new strokes, so the surface can grow before drawing.
    PixelBox added;
    {
        stage::Point pen = pen_;
        double thickness = thickness_, alpha = alpha_;
        bool styled = styled_;
        for (std::size_t i = drawn_; i < commands.size(); ++i) {
            const Command& c = commands[i];
            if (c.kind == Command::Kind::LineStyle) {
                thickness = c.thickness;
                alpha = c.alpha;
                styled = true;
                continue;
            }
            const stage::Point p{c.x, c.y};
            if (c.kind == Command::Kind::LineTo && styled && alpha > 0) {
                const double half = std::max(thickness * scale, 1.0) / 2 + 1;
                PixelBox seg = PixelBox::transformed(m, {std::min(pen.x, p.x), std::min(pen.y, p.y),
                                                         std::abs(p.x - pen.x), std::abs(p.y - pen.y)});
                added.unite(seg.padded(half, half));
            }
            pen = p;
        }
    }
    if (drawable) ensureCovers(added, limit);

    cairo_t* cr = surface_ && drawable ? cairo_create(surface_) : nullptr;
    if (cr) {
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    // Segments of one style go into one path, each its own sub-path, so
    // that a path stroked at once looks the same as its segments stroked
    // one frame at a time.
    bool pending = false;
    auto flush = [&] {
        if (!cr || !pending) return;
        cairo_set_source_rgba(cr, ((rgb_ >> 16) & 0xFF) / 255.0, ((rgb_ >> 8) & 0xFF) / 255.0,
                              (rgb_ & 0xFF) / 255.0, std::clamp(alpha_, 0.0, 1.0));
        // Thickness 0 is a hairline: one device pixel.
        cairo_set_line_width(cr, thickness_ > 0 ? thickness_ : 1.0 / std::max(scale, 1e-9));
        cairo_stroke(cr);
        pending = false;
    };
    for (std::size_t i = drawn_; i < commands.size(); ++i) {
        const Command& c = commands[i];
        switch (c.kind) {
            case Command::Kind::LineStyle:
                flush();
                thickness_ = c.thickness;
                rgb_ = c.rgb;
                alpha_ = c.alpha;
                styled_ = true;
                break;
            case Command::Kind::MoveTo:
                pen_ = {c.x, c.y};
                break;
            case Command::Kind::LineTo:
                if (cr && styled_ && alpha_ > 0) {
                    cairo_move_to(cr, pen_.x, pen_.y);
                    cairo_line_to(cr, c.x, c.y);
                    pending = true;
                }
                pen_ = {c.x, c.y};
                break;
        }
    }
    flush();
    if (cr) cairo_destroy(cr);
    drawn_ = commands.size();
    const PixelBox visibleAdded = added.intersected(limit);
    inked_.unite(visibleAdded);
    changed.unite(visibleAdded);
    return changed;
}

void DrawingLayer::paint(cairo_t* cr, double alpha) const {
    if (!surface_) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_rectangle(cr, extent_.x0, extent_.y0, extent_.x1 - extent_.x0, extent_.y1 - extent_.y0);
    cairo_clip(cr);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace tally::media
