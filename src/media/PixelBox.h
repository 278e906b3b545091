// Boxes in output pixels, and the damage list of one frame: the areas that
// must be drawn again.
#pragma once

#include <vector>

#include "stage/Geometry.h"

namespace tally::media {

// Axis-aligned box in pixels; `empty` when nothing is inside.
struct PixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;

    static PixelBox of(const stage::Rect& r);
    // Box of a local rectangle's corners under `m`.
    static PixelBox transformed(const stage::Matrix& m, const stage::Rect& local);
    void unite(const PixelBox& o);
    PixelBox padded(double px, double py) const;
    PixelBox intersected(const PixelBox& o) const;
    // Out to whole pixels.
    PixelBox rounded() const;
    bool intersects(const PixelBox& o) const;
    // Whether `o` lies wholly inside (an empty box lies inside anything).
    bool contains(const PixelBox& o) const {
        return o.empty || (!empty && x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    double area() const { return empty ? 0 : (x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

// A few disjoint-ish boxes: overlapping boxes merge, and many boxes collapse
// into their union so that clipping stays cheap.
class Damage {
public:
    explicit Damage(PixelBox limit = {}) : limit_(limit) {}
    void add(PixelBox box);
    bool empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    PixelBox bounds() const;
    bool intersects(const PixelBox& box) const;

private:
    PixelBox limit_;
    std::vector<PixelBox> boxes_;
};

}  // namespace tally::media
