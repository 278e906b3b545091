/*
 * Does the arithmetic behind rectangles, affine matrices, angles and colour transforms as
 * functions that keep no state and return new values. Products of matrices and of tints apply the
 * right operand first, so their order matters. Degenerate input gets a defined answer, such as no
 * inverse or an angle of 0.
 */
#include "stage/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tally::stage {

bool Rect::contains(Point p) const {
    return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
}

bool Rect::intersects(const Rect& o) const {
    // A box is empty only when both sides are 0 or less, so a flat line of height 0 can still
    // intersect. Touching edges count.
    if (isEmpty() || o.isEmpty()) return false;
    return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
}

Rect Rect::united(const Rect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Matrix Matrix::rotationDegrees(double deg) {
    double r = deg * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

Rect Matrix::apply(const Rect& r) const {
    // All four corners are needed because rotation can make any of them the extreme: a 10 by 10
    // box turned 45 degrees becomes about 14.14 wide.
    Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                  apply(Point{r.right(), r.bottom()})};
    double left = p[0].x, top = p[0].y, right = p[0].x, bottom = p[0].y;
    for (const Point& q : p) {
        left = std::min(left, q.x);
        top = std::min(top, q.y);
        right = std::max(right, q.x);
        bottom = std::max(bottom, q.y);
    }
    return {left, top, right - left, bottom - top};
}

Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

std::optional<Matrix> Matrix::inverted() const {
    double det = determinant();
    // A scale of 0 on either axis has no inverse; the finite test also refuses NaN and overflow.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

double normaliseDegrees(double deg) {
    if (!std::isfinite(deg)) return 0;
    // fmod keeps the sign, leaving a value between -360 and 360 that one turn corrects: 270
    // becomes -90, and -180 becomes 180.
    double r = std::fmod(deg, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

Tint Tint::tint(std::uint32_t rgb, const Tint& base) {
    Tint t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
    t.redOffset = (rgb >> 16) & 0xFF;
    t.greenOffset = (rgb >> 8) & 0xFF;
    t.blueOffset = rgb & 0xFF;
    t.alphaMultiplier = base.alphaMultiplier;
    t.alphaOffset = base.alphaOffset;
    return t;
}

Tint Tint::tint(std::uint32_t rgb) {
    return tint(rgb, Tint{});
}

Tint Tint::operator*(const Tint& in) const {
    Tint o;
    o.redMultiplier = in.redMultiplier * redMultiplier;
    o.greenMultiplier = in.greenMultiplier * greenMultiplier;
    o.blueMultiplier = in.blueMultiplier * blueMultiplier;
    o.alphaMultiplier = in.alphaMultiplier * alphaMultiplier;
    // The inner offset passes through the outer multiplier: inner offset 100 under multiplier 0.5
    // and offset 10 gives 60.
    o.redOffset = in.redOffset * redMultiplier + redOffset;
    o.greenOffset = in.greenOffset * greenMultiplier + greenOffset;
    o.blueOffset = in.blueOffset * blueMultiplier + blueOffset;
    o.alphaOffset = in.alphaOffset * alphaMultiplier + alphaOffset;
    return o;
}

}  // namespace tally::stage
