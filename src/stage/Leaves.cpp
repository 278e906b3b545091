/*
 * Gives leaf nodes their bounds and hit tests. Strokes records pen commands and, as each styled
 * line arrives, extends the bounds and a list of runs. Hit tests walk those runs while the drawing
 * is small, and otherwise look in a grid that they bring up to date first. Runs and grid refer to
 * commands by index, which works because commands are only appended until a clear empties
 * everything together. Text is measured by one shared measurer, with an estimate when none is
 * installed.
 */
#include "stage/Leaves.h"

#include <algorithm>
#include <cmath>

namespace tally::stage {

namespace {

// Projects p onto the segment and clamps to its ends, so hit areas have round caps. For a segment
// from (0, 0) to (10, 0) and p at (13, 4), t is cut from 1.3 to 1 and the distance is 5. A segment
// of length 0 is treated as the point a.
double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Rect grow(Rect r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Below this many segments a drawing is tested run by run; above it,
// through the grid.
constexpr std::size_t kGridFrom = 256;
constexpr double kCell = 32;
// Counted over the segment's bounding box: 64 by 64 cells, or 2048 units square, is the most that
// is filed in the grid.
constexpr double kMaxCellsPerSegment = 4096;
// Cells are indexed by 32-bit coordinates; farther points go aside.
constexpr double kCellLimit = 1e9;

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
    // Narrowing to 32 bits before widening keeps a negative cy from spreading its sign bits over
    // the half that holds cx.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
}

}  // namespace

// --- ShapeNode ------------------------------------------------------------------

bool ShapeNode::hitContent(Point local, bool shape) const {
    if (!shape_) return false;
    if (shape) return shape_->containsPoint(local);
    // The empty check matters because contains includes the edges and would accept the corner
    // point of a 0 by 0 box.
    return !shape_->bounds().isEmpty() && shape_->bounds().contains(local);
}

// --- Strokes -------------------------------------------------------------------

void Strokes::changed() {
    if (onChange) onChange();
}

void Strokes::setLineStyle(double thickness, std::uint32_t rgb, double alpha) {
    Command c{Command::Kind::LineStyle};
    c.thickness = thickness;
    c.rgb = rgb;
    c.alpha = alpha;
    commands_.push_back(c);
    // A negative thickness counts as 0 for bounds and hits, while the recorded command keeps the
    // value given.
    thickness_ = std::max(0.0, thickness);
    styled_ = true;
    // A run has a single reach, so a new style must start a new one. The pen stays where it is.
    runOpen_ = false;
    changed();
}

void Strokes::moveTo(double x, double y) {
    Command c{Command::Kind::MoveTo};
    c.x = x;
    c.y = y;
    commands_.push_back(c);
    pen_ = {x, y};
    runOpen_ = false;
    changed();
}

void Strokes::lineTo(double x, double y) {
    Command c{Command::Kind::LineTo};
    c.x = x;
    c.y = y;
    commands_.push_back(c);
    Point from = pen_;
    pen_ = {x, y};
    // Before any style is set, a line is recorded and moves the pen but adds nothing to bounds or
    // hit tests.
    if (styled_) {
        ++segments_;
        Rect seg{std::min(from.x, x), std::min(from.y, y), std::abs(x - from.x), std::abs(y - from.y)};
        Rect drawn = grow(seg, thickness_ / 2);
        if (!drawn.isEmpty()) bounds_ = bounds_.united(drawn);
        // Thin lines stay easy to hit: thickness 0.5 gives a reach of 1 rather than 0.25, while
        // thickness 6 gives 3.
        double reach = std::max(thickness_ / 2, 1.0);
        if (!runOpen_) {
            // The run starts at this LineTo, not at the MoveTo before it. Since the other commands
            // close a run, its range holds LineTos only and needs no check of kinds.
            runs_.push_back(Run{commands_.size() - 1, commands_.size(), grow(seg, reach), reach});
            runOpen_ = true;
        } else {
            Run& run = runs_.back();
            run.last = commands_.size();
            Rect g = grow(seg, reach);
            run.box = run.box.united(g);
        }
    }
    changed();
}

void Strokes::clear() {
    commands_.clear();
    runs_.clear();
    segments_ = 0;
    // The grid has to go with the commands, or its references would point at indices that no
    // longer exist or mean other segments.
    cells_.clear();
    wide_.clear();
    indexedRun_ = indexedEnd_ = 0;
    runOpen_ = false;
    ++generation_;
    bounds_ = {};
    pen_ = {};
    thickness_ = 0;
    // The style is forgotten too, so lines after a clear are not drawn until setLineStyle is
    // called again.
    styled_ = false;
    changed();
}

Point Strokes::segmentStart(std::size_t command) const {
    // Where the pen was: the previous MoveTo or LineTo.
    for (std::size_t k = command; k-- > 0;)
        if (commands_[k].kind != Command::Kind::LineStyle) return {commands_[k].x, commands_[k].y};
    // With no earlier move, the line starts at the origin, where the pen begins.
    return {};
}

bool Strokes::segmentHits(Point p, std::size_t command, double reach) const {
    Point from = segmentStart(command);
    Point to{commands_[command].x, commands_[command].y};
    Rect seg{std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
             std::abs(to.x - from.x) + 2 * reach, std::abs(to.y - from.y) + 2 * reach};
    // The box test comes first to spare most distant points the distance calculation.
    return seg.contains(p) && distanceToSegment(p, from, to) <= reach;
}

// Fills the mutable grid from within a const hit test, resuming where the last call stopped so
// that no segment is filed twice.
void Strokes::indexSegments() const {
    for (std::size_t r = indexedRun_; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        // The last run seen may have grown since. If run 3 was indexed up to command 40 and now
        // ends at 45, commands 40 to 44 are added, then later runs from their start.
        for (std::size_t i = r == indexedRun_ ? std::max(run.first, indexedEnd_) : run.first; i < run.last;
             ++i) {
            SegmentRef ref{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(r)};
            const Point from = segmentStart(i);
            const Point to{commands_[i].x, commands_[i].y};
            double x0 = std::floor((std::min(from.x, to.x) - run.reach) / kCell);
            double x1 = std::floor((std::max(from.x, to.x) + run.reach) / kCell);
            double y0 = std::floor((std::min(from.y, to.y) - run.reach) / kCell);
            double y1 = std::floor((std::max(from.y, to.y) + run.reach) / kCell);
            bool inRange = std::abs(x0) < kCellLimit && std::abs(x1) < kCellLimit &&
                           std::abs(y0) < kCellLimit && std::abs(y1) < kCellLimit;  // false for NaN too
            // The range check also guards the integer casts below, which are undefined for values
            // that do not fit.
            if (!inRange || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerSegment) {
                wide_.push_back(ref);
                continue;
            }
            // A long slanted segment goes only into the cells it passes near.
            const double near = run.reach + kCell * std::sqrt(0.5);
            for (auto cx = static_cast<std::int64_t>(x0); cx <= static_cast<std::int64_t>(x1); ++cx) {
                for (auto cy = static_cast<std::int64_t>(y0); cy <= static_cast<std::int64_t>(y1); ++cy) {
                    // No point of a cell is farther from its centre than half the diagonal, about
                    // 22.6. Adding the reach to that means a cell touched by the hit area is never
                    // missed.
                    Point centre{(static_cast<double>(cx) + 0.5) * kCell,
                                 (static_cast<double>(cy) + 0.5) * kCell};
                    if (distanceToSegment(centre, from, to) <= near) cells_[cellKey(cx, cy)].push_back(ref);
                }
            }
        }
    }
    if (!runs_.empty()) {
        indexedRun_ = runs_.size() - 1;
        indexedEnd_ = runs_.back().last;
    }
}

bool Strokes::hitsStroke(Point p) const {
    if (segments_ < kGridFrom) {
        for (const Run& run : runs_) {
            if (!run.box.contains(p)) continue;
            for (std::size_t i = run.first; i < run.last; ++i)
                if (segmentHits(p, i, run.reach)) return true;
        }
        return false;
    }
    indexSegments();
    auto hits = [&](const SegmentRef& ref) { return segmentHits(p, ref.command, runs_[ref.run].reach); };
    // These segments are in no cell, so they must be tested whatever cell the point falls in.
    if (std::any_of(wide_.begin(), wide_.end(), hits)) return true;
    double cx = std::floor(p.x / kCell), cy = std::floor(p.y / kCell);
    // Written as a negation so that NaN is turned away as well. Segments in the grid lie within
    // the limit, so a point beyond it can miss them all.
    if (!(std::abs(cx) < kCellLimit && std::abs(cy) < kCellLimit)) return false;
    auto cell = cells_.find(cellKey(static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy)));
    // One cell is enough, because a segment is filed under each cell its hit area reaches.
    return cell != cells_.end() && std::any_of(cell->second.begin(), cell->second.end(), hits);
}

DrawingNode::DrawingNode() {
    // The callback captures this node's address; replacing onChange through strokes() would cut
    // the link to invalidate.
    strokes_.onChange = [this] { invalidate(); };
}

bool DrawingNode::hitContent(Point local, bool shape) const {
    if (shape) return strokes_.hitsStroke(local);
    Rect b = strokes_.bounds();
    return !b.isEmpty() && b.contains(local);
}

// --- ImageNode ------------------------------------------------------------------

Rect ImageNode::contentBounds() const {
    if (!image_) return {};
    return {0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)};
}

// --- text -------------------------------------------------------------------------

namespace {

// Inclusive Unicode ranges for Hangul, CJK and fullwidth forms; halfwidth forms from 0xFF61 count
// as narrow.
bool isWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Estimates from the font size: 0.55 em per narrow character, 1 em per
// CJK character, 1.25 em per line.
class EstimatingMeasurer : public TextMeasurer {
public:
    Rect measure(const std::string& text, const TextStyle& style) const override {
        if (text.empty()) return {};
        double widest = 0, line = 0;
        int lines = 1;
        for (std::size_t i = 0; i < text.size();) {
            auto c = static_cast<unsigned char>(text[i]);
            char32_t cp = c;
            std::size_t len = 1;
            // The lead byte gives the UTF-8 length and the top bits; each following byte adds six.
            // E4 B8 AD goes from 4 to 0x138 to 0x4E2D. A sequence cut off by the end of the text
            // uses the bytes there are.
            if (c >= 0xF0) {
                cp = c & 0x07;
                len = 4;
            } else if (c >= 0xE0) {
                cp = c & 0x0F;
                len = 3;
            } else if (c >= 0xC0) {
                cp = c & 0x1F;
                len = 2;
            }
            for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += len;
            if (cp == '\n') {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
                continue;
            }
            line += (isWide(cp) ? 1.0 : 0.55) * style.size;
        }
        widest = std::max(widest, line);
        // At size 20, two narrow characters above one wide one give a width of 22 and a height of
        // 50. A trailing newline adds a line.
        return {0, 0, widest, 1.25 * style.size * lines};
    }
};

std::shared_ptr<const TextMeasurer>& installedMeasurer() {
    static std::shared_ptr<const TextMeasurer> m;
    return m;
}

}  // namespace

// Null brings back the estimate. Existing fields are not invalidated by the change.
void setTextMeasurer(std::shared_ptr<const TextMeasurer> m) {
    installedMeasurer() = std::move(m);
}

// The reference may dangle once another measurer is installed, so use it at once and do not store
// it.
const TextMeasurer& textMeasurer() {
    static const EstimatingMeasurer fallback;
    const auto& m = installedMeasurer();
    return m ? *m : fallback;
}

void TextField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    invalidate();
}

void TextField::setStyle(const TextStyle& s) {
    if (s == style_) return;
    style_ = s;
    invalidate();
}

void TextField::setBox(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    invalidate();
}

Rect TextField::textBounds() const {
    Rect r = textMeasurer().measure(text_, style_);
    // Only a set width gives room to align in. Text wider than the box gets a negative shift:
    // centred, 140 in 100 starts at -20.
    if (width_ > 0) {
        if (style_.align == TextStyle::Align::Center)
            r.x += (width_ - r.width) / 2;
        else if (style_.align == TextStyle::Align::Right)
            r.x += width_ - r.width;
    }
    return r;
}

Rect TextField::contentBounds() const {
    // An explicit box wins, so text that spills over it does not widen the bounds.
    if (width_ > 0 || height_ > 0) return {0, 0, width_, height_};
    return textBounds();
}

}  // namespace tally::stage
