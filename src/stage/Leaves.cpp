#include "stage/Leaves.h"

#include <algorithm>
#include <cmath>

namespace tally::stage {

namespace {

double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Rect grow(Rect r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

// --- ShapeNode ------------------------------------------------------------------

bool ShapeNode::hitContent(Point local, bool shape) const {
    if (!shape_) return false;
    if (shape) return shape_->containsPoint(local);
    return !shape_->bounds().isEmpty() && shape_->bounds().contains(local);
}

// --- Graphics -------------------------------------------------------------------

void Graphics::changed() {
    if (onChange) onChange();
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    Command c{Command::Kind::LineStyle};
    c.thickness = thickness;
    c.rgb = rgb;
    c.alpha = alpha;
    commands_.push_back(c);
    thickness_ = std::max(0.0, thickness);
    styled_ = true;
    runOpen_ = false;
    changed();
}

void Graphics::moveTo(double x, double y) {
    Command c{Command::Kind::MoveTo};
    c.x = x;
    c.y = y;
    commands_.push_back(c);
    pen_ = {x, y};
    runOpen_ = false;
    changed();
}

void Graphics::lineTo(double x, double y) {
    Command c{Command::Kind::LineTo};
    c.x = x;
    c.y = y;
    commands_.push_back(c);
    Point from = pen_;
    pen_ = {x, y};
    if (styled_) {
        Rect seg{std::min(from.x, x), std::min(from.y, y), std::abs(x - from.x), std::abs(y - from.y)};
        Rect drawn = grow(seg, thickness_ / 2);
        if (!drawn.isEmpty()) bounds_ = bounds_.united(drawn);
        double reach = std::max(thickness_ / 2, 1.0);
        if (!runOpen_) {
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

void Graphics::clear() {
    commands_.clear();
    runs_.clear();
    runOpen_ = false;
    ++generation_;
    bounds_ = {};
    pen_ = {};
    thickness_ = 0;
    styled_ = false;
    changed();
}

bool Graphics::hitsStroke(Point p) const {
    for (const Run& run : runs_) {
        if (!run.box.contains(p)) continue;
        // The segment before `first` starts at the pen position the run
        // began from: the previous MoveTo or LineTo.
        Point from{};
        for (std::size_t k = run.first; k-- > 0;) {
            if (commands_[k].kind != Command::Kind::LineStyle) {
                from = {commands_[k].x, commands_[k].y};
                break;
            }
        }
        for (std::size_t i = run.first; i < run.last; ++i) {
            Point to{commands_[i].x, commands_[i].y};
            Rect seg{std::min(from.x, to.x) - run.reach, std::min(from.y, to.y) - run.reach,
                     std::abs(to.x - from.x) + 2 * run.reach, std::abs(to.y - from.y) + 2 * run.reach};
            if (seg.contains(p) && distanceToSegment(p, from, to) <= run.reach) return true;
            from = to;
        }
    }
    return false;
}

DrawingNode::DrawingNode() {
    graphics_.onChange = [this] { invalidate(); };
}

bool DrawingNode::hitContent(Point local, bool shape) const {
    if (shape) return graphics_.hitsStroke(local);
    Rect b = graphics_.bounds();
    return !b.isEmpty() && b.contains(local);
}

// --- ImageNode ------------------------------------------------------------------

Rect ImageNode::contentBounds() const {
    if (!image_) return {};
    return {0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)};
}

// --- text -------------------------------------------------------------------------

namespace {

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
        return {0, 0, widest, 1.25 * style.size * lines};
    }
};

std::shared_ptr<const TextMeasurer>& installedMeasurer() {
    static std::shared_ptr<const TextMeasurer> m;
    return m;
}

}  // namespace

void setTextMeasurer(std::shared_ptr<const TextMeasurer> m) {
    installedMeasurer() = std::move(m);
}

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
    if (width_ > 0) {
        if (style_.align == TextStyle::Align::Center)
            r.x += (width_ - r.width) / 2;
        else if (style_.align == TextStyle::Align::Right)
            r.x += width_ - r.width;
    }
    return r;
}

Rect TextField::contentBounds() const {
    if (width_ > 0 || height_ > 0) return {0, 0, width_, height_};
    return textBounds();
}

}  // namespace tally::stage
