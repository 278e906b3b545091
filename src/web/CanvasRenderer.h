// Draws a stage's display tree on the page's canvas (Canvas 2D, through
// web/JsBridge.h): content shapes as paths built once, drawing nodes,
// images, text laid out by web/TextLayout.h, and groups for colour
// transforms, see-through parents and glows. Between frames it draws only
// what changed: the old and new boxes of the nodes whose look changed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stage/Stage.h"
#include "web/TextLayout.h"
#include "web/View.h"

namespace tally::web {

// A box in canvas pixels (x0, y0) to (x1, y1); empty when it holds nothing.
struct PixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;

    static PixelBox of(const stage::Rect& r, double pad = 0);
    void unite(const PixelBox& o);
    bool intersects(const PixelBox& o) const;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class CanvasRenderer {
public:
    // Brings the canvas (pixelWidth x pixelHeight) up to date with the
    // stage; false when nothing needed drawing.
    bool render(const stage::Stage& stage, double pixelWidth, double pixelHeight);
    // The next render draws everything (a new canvas size, a decoded image).
    void invalidate() { full_ = true; }
    const View& view() const { return view_; }

private:
    struct Record;
    PixelBox update(const stage::Node& n, const stage::Matrix& m, bool parentChanged);
    void draw(const stage::Node& n, const stage::Matrix& m);
    void drawContent(const stage::Node& n, const stage::Matrix& m, double alpha);
    void drawShape(const stage::ShapeNode& node, double alpha);
    void drawStrokes(const stage::Strokes& strokes, double alpha);
    void drawText(const stage::TextField& field, double alpha);
    const LaidOutText& layoutFor(const stage::TextField& field);
    int pathIds(const stage::VectorShapePtr& shape);
    bool inDamage(const PixelBox& box) const;

    struct Record {
        std::weak_ptr<const stage::Node> self;
        std::uint64_t revision = 0;
        stage::Matrix m;
        bool visible = true;
        double alpha = 1;
        stage::Tint tint;
        std::vector<stage::Glow> glows;
        PixelBox box;  // the subtree's pixels
        std::vector<const stage::Node*> children;
        bool seen = false;
    };
    struct PathEntry {
        std::weak_ptr<const stage::VectorShape> shape;
        int first = 0;
        int count = 0;
    };
    struct TextEntry {
        std::weak_ptr<const stage::Node> self;
        std::string text;
        stage::TextStyle style;
        double width = -1;
        LaidOutText layout;
    };

    std::unordered_map<const stage::Node*, Record> records_;
    std::unordered_map<const stage::VectorShape*, PathEntry> paths_;
    std::unordered_map<const stage::Node*, TextEntry> texts_;
    int nextPath_ = 1;
    std::vector<PixelBox> damage_;
    View view_;
    double pixelWidth_ = 0, pixelHeight_ = 0;
    const stage::Stage* stage_ = nullptr;
    bool full_ = true;
};

}  // namespace tally::web
