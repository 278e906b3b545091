/*
 * Turns a growing list of drawing commands into strokes, keeping finished work as pixels. `update`
 * reads the commands past `drawn_`, splits them into runs and strokes each run that has ended onto
 * `surface_`; `paint` copies that surface and strokes the open run over it. `open_` holds indices
 * into the command list and `m_` the placement, so `paint` relies on an earlier `update` with the
 * same strokes. A changed generation or matrix, or a list shorter than `drawn_`, discards the
 * pixels and replays from the first command.
 */
#include "media/DrawingLayer.h"

#include <algorithm>
#include <cmath>

namespace tally::media {
namespace {

using Command = stage::Strokes::Command;

// The longer of the two transformed unit axes, in pixels: a matrix stretching x by 2 and y by 3
// gives 3.
double axisScale(const stage::Matrix& m) {
    return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
}

// Layers grow in steps so that a drawing that spreads does not copy its
// pixels at every frame.
constexpr double kGrowMargin = 128;

}  // namespace

DrawingLayer::~DrawingLayer() {
    reset();
}

void DrawingLayer::reset() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    extent_ = {};
    inked_ = {};
    drawn_ = 0;
    started_ = false;
    pen_ = {};
    open_ = {};
}

bool DrawingLayer::canAppend(const stage::Strokes& g, const stage::Matrix& m) const {
    return started_ && g.generation() == generation_ && m == m_ && g.commands().size() >= drawn_;
}

void DrawingLayer::ensureCovers(const PixelBox& box, const PixelBox& limit) {
    const PixelBox need = box.intersected(limit);
    if (need.empty) return;
    // `need` lies wholly inside the surface exactly when cutting it to `extent_` leaves it
    // unchanged.
    if (surface_ && need.intersected(extent_) == need) return;
    PixelBox grown = extent_;
    grown.unite(need.padded(kGrowMargin, kGrowMargin));
    // Clipping follows the padding: first ink from 10 to 20 under a limit starting at 0 is padded
    // to -118..148 and kept as 0..148. Whole-pixel edges keep later copies aligned with the
    // output.
    grown = grown.intersected(limit).rounded();
    cairo_surface_t* bigger =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(grown.x1 - grown.x0), int(grown.y1 - grown.y0));
    // The offset lets all drawing use output coordinates: with `grown.x0` at 100, output pixel 100
    // lands in column 0.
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

void DrawingLayer::stroke(cairo_t* cr, const stage::Strokes& g, const Run& run) const {
    // Style changes and moves also queue runs without segments, such as the initial unstyled one;
    // they end here.
    if (!run.styled || run.alpha <= 0 || run.end <= run.first) return;
    const auto& commands = g.commands();
    cairo_save(cr);
    const cairo_matrix_t cm{m_.a, m_.b, m_.c, m_.d, m_.tx, m_.ty};
    // The matrix scales the line width too, so a hairline is divided by the scale: at scale 4 it
    // is 0.25 units wide, one pixel.
    cairo_set_matrix(cr, &cm);
    cairo_new_path(cr);
    cairo_move_to(cr, run.start.x, run.start.y);
    for (std::size_t i = run.first; i < run.end && i < commands.size(); ++i)
        cairo_line_to(cr, commands[i].x, commands[i].y);
    cairo_set_source_rgba(cr, ((run.rgb >> 16) & 0xFF) / 255.0, ((run.rgb >> 8) & 0xFF) / 255.0,
                          (run.rgb & 0xFF) / 255.0, std::clamp(run.alpha, 0.0, 1.0));
    // Thickness 0 is a hairline: one device pixel.
    cairo_set_line_width(cr, run.thickness > 0 ? run.thickness : 1.0 / std::max(axisScale(m_), 1e-9));
    // With round caps, a line back to its own start still shows as a dot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

PixelBox DrawingLayer::update(const stage::Strokes& g, const stage::Matrix& m, const PixelBox& limit) {
    PixelBox changed;
    if (!canAppend(g, m)) {
        // The old ink vanishes on a restart, so its box is saved before `reset` empties it.
        changed = inked_;
        reset();
        started_ = true;
        generation_ = g.generation();
        m_ = m;
    }
    const auto& commands = g.commands();
    if (drawn_ >= commands.size()) return changed;
    const double scale = axisScale(m);
    // Cairo rejects a matrix without an inverse; the commands are still consumed, but nothing goes
    // onto the layer.
    const bool drawable = std::isfinite(m.determinant()) && std::abs(m.determinant()) > 1e-12;

    // Runs that end among the new commands go onto the layer; their boxes
    // (and the new segments of the open run) are the change.
    std::vector<Run> finished;
    PixelBox added;
    // With a style at 0, a move at 1, lines at 2 and 3 and a move at 4, the second move queues the
    // run 2..4 (end excluded) and opens an empty one at 5.
    for (std::size_t i = drawn_; i < commands.size(); ++i) {
        const Command& c = commands[i];
        const stage::Point p{c.x, c.y};
        switch (c.kind) {
            case Command::Kind::LineStyle:
                finished.push_back(open_);
                // Starting at `pen_` lets a style change in mid-line carry on from the last point.
                open_ = {i + 1, i + 1, pen_, c.thickness, c.rgb, c.alpha, true};
                break;
            case Command::Kind::MoveTo:
                finished.push_back(open_);
                // Only the range and the start change, so the style carries over to the new run.
                open_.first = open_.end = i + 1;
                open_.start = p;
                pen_ = p;
                break;
            case Command::Kind::LineTo:
                if (open_.end != i) {  // a LineTo always extends the open run
                    finished.push_back(open_);
                    open_.first = i;
                    open_.start = pen_;
                }
                open_.end = i + 1;
                if (open_.styled && open_.alpha > 0) {
                    // Half the width in pixels plus one for the soft edge: thickness 4 at scale 2
                    // gives 5.
                    const double half = std::max(open_.thickness * scale, 1.0) / 2 + 1;
                    const PixelBox seg =
                        PixelBox::transformed(m, {std::min(pen_.x, p.x), std::min(pen_.y, p.y),
                                                  std::abs(p.x - pen_.x), std::abs(p.y - pen_.y)});
                    // A level or upright segment has a box without area, which `intersected` would
                    // drop, so it is padded first.
                    added.unite(seg.padded(half, half));
                }
                pen_ = p;
                break;
        }
    }
    drawn_ = commands.size();
    const PixelBox visibleAdded = added.intersected(limit);
    inked_.unite(visibleAdded);
    changed.unite(visibleAdded);
    if (!drawable) return changed;
    ensureCovers(inked_, limit);
    // There is no surface until some ink falls inside the limit.
    if (!surface_) return changed;
    cairo_t* cr = cairo_create(surface_);
    // List order keeps later runs on top. The open run is left out, since `paint` strokes it as
    // well and a translucent line laid down twice would come out darker.
    for (const Run& run : finished) stroke(cr, g, run);
    cairo_destroy(cr);
    return changed;
}

void DrawingLayer::paint(cairo_t* cr, const stage::Strokes& g) const {
    if (surface_) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_rectangle(cr, extent_.x0, extent_.y0, extent_.x1 - extent_.x0, extent_.y1 - extent_.y0);
        cairo_clip(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    stroke(cr, g, open_);
}

}  // namespace tally::media
