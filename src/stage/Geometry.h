// Plain value types of the 2D runtime: points, rectangles, affine matrices,
// colour transforms and the glow filter.
#pragma once

#include <cstdint>
#include <optional>

namespace tally::stage {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Axis-aligned rectangle. An empty rectangle (no content) has width and
// height 0 and is ignored by `united`.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return width <= 0 && height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Inclusive on every edge, as a point test of a bounding box expects.
    bool contains(Point p) const;
    bool intersects(const Rect& o) const;
    Rect united(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 2D affine matrix mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
// y grows downwards, so a positive rotation turns clockwise on screen.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotationDegrees(double deg);

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the rectangle's four transformed corners.
    Rect apply(const Rect& r) const;
    // this * o: first o, then this.
    Matrix operator*(const Matrix& o) const;
    std::optional<Matrix> inverted() const;
    double determinant() const { return a * d - b * c; }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// Normalises an angle in degrees to the range -180 < deg <= 180.
double normaliseDegrees(double deg);

// Per-channel multipliers and offsets applied to every drawn pixel:
// out = in * multiplier + offset (offsets on the 0..255 scale).
struct Tint {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const { return *this == Tint{}; }
    // Flat tint in 0xRRGGBB that keeps the alpha terms of `base`.
    static Tint tint(std::uint32_t rgb, const Tint& base);
    static Tint tint(std::uint32_t rgb);  // over the identity
    // Concatenation: first `inner`, then this.
    Tint operator*(const Tint& inner) const;
    friend bool operator==(const Tint&, const Tint&) = default;
};

struct Glow {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    friend bool operator==(const Glow&, const Glow&) = default;
};

}  // namespace tally::stage
