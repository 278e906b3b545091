/*
 * Box arithmetic in output pixels, and the damage list built on it. An empty box is neutral in a
 * union and makes any intersection empty. `Damage::add` rounds a box outward, clips it and merges
 * it with the boxes it overlaps, so the list stays short and disjoint.
 */
#include "media/PixelBox.h"

#include <algorithm>
#include <cmath>

namespace tally::media {

PixelBox PixelBox::of(const stage::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height, false};
}

PixelBox PixelBox::transformed(const stage::Matrix& m, const stage::Rect& r) {
    PixelBox box;
    const stage::Point corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    for (const auto& c : corners) {
        const stage::Point p = m.apply(c);
        // One corner that is not finite voids the whole box.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        box.unite({p.x, p.y, p.x, p.y, false});
    }
    return box;
}

void PixelBox::unite(const PixelBox& o) {
    if (o.empty) return;
    if (empty) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

PixelBox PixelBox::padded(double px, double py) const {
    if (empty) return *this;
    return {x0 - px, y0 - py, x1 + px, y1 + py, false};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
    if (empty || o.empty) return {};
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1), false};
    // Boxes that only share an edge, such as 0..10 and 10..20, have no common area and give the
    // empty box.
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return {};
    return r;
}

PixelBox PixelBox::rounded() const {
    if (empty) return *this;
    // Rounding outward keeps partly covered pixels: 1.2..3.5 becomes 1..4.
    return {std::floor(x0), std::floor(y0), std::ceil(x1), std::ceil(y1), false};
}

bool PixelBox::intersects(const PixelBox& o) const {
    return !empty && !o.empty && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
}

void Damage::add(PixelBox box) {
    box = box.rounded();
    // An empty limit means no clipping.
    if (!limit_.empty) box = box.intersected(limit_);
    if (box.empty) return;
    // Merge with every box it touches, repeatedly, so the list stays disjoint.
    bool merged = true;
    // A union can reach boxes already passed over, so the search restarts, also because `erase`
    // invalidates the iterator. On one row, adding 5..25 to 0..10 and 20..30 first gives 0..25,
    // then 0..30.
    while (merged) {
        merged = false;
        for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
            if (it->intersects(box)) {
                box.unite(*it);
                boxes_.erase(it);
                merged = true;
                break;
            }
        }
    }
    boxes_.push_back(box);
    constexpr std::size_t kMaxBoxes = 8;
    // A ninth separate box collapses the list into a single one.
    if (boxes_.size() > kMaxBoxes) {
        const PixelBox all = bounds();
        boxes_.assign(1, all);
    }
}

PixelBox Damage::bounds() const {
    PixelBox all;
    for (const auto& b : boxes_) all.unite(b);
    return all;
}

bool Damage::intersects(const PixelBox& box) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const PixelBox& b) { return b.intersects(box); });
}

}  // namespace tally::media
