// Leaf nodes that draw something of their own: content shapes, drawing
// nodes with a retained drawing layer, images and text fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/Node.h"
#include "stage/VectorShape.h"

namespace tally::stage {

// Content vector art, shared by every instance of the symbol.
class ShapeNode : public Node {
public:
    explicit ShapeNode(VectorShapePtr shape) : shape_(std::move(shape)) {}
    std::string className() const override { return "Shape"; }
    bool interactive() const override { return false; }
    const VectorShapePtr& shape() const { return shape_; }
    Rect contentBounds() const override { return shape_ ? shape_->bounds() : Rect{}; }
    bool hitContent(Point local, bool shape) const override;

private:
    VectorShapePtr shape_;
};

// Retained drawing layer: line style, move to, line to, clear. Commands only
// append until `clear`, so a renderer can draw what was added since it last
// looked (`generation` changes on clear, `commands().size()` grows).
class Strokes {
public:
    struct Command {
        enum class Kind : std::uint8_t { LineStyle, MoveTo, LineTo } kind;
        double x = 0, y = 0;    // MoveTo/LineTo
        double thickness = 0;   // LineStyle
        std::uint32_t rgb = 0;  // LineStyle
        double alpha = 1;       // LineStyle
    };

    void setLineStyle(double thickness, std::uint32_t rgb, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void clear();

    const std::vector<Command>& commands() const { return commands_; }
    std::uint64_t generation() const { return generation_; }
    Rect bounds() const { return bounds_; }
    // Within half the line thickness of a drawn segment. A large drawing is
    // tested through a grid of its segments, so the cost follows the
    // segments near the point, not the size of the drawing.
    bool hitsStroke(Point p) const;

    // Called on every change (the owning node invalidates itself).
    std::function<void()> onChange;

private:
    void changed();

    // One run of connected segments drawn with one style, with its box, so
    // a point test skips whole strokes at once.
    struct Run {
        std::size_t first = 0, last = 0;  // command indices [first, last)
        Rect box;
        double reach = 0;  // hit distance from the line
    };
    Point segmentStart(std::size_t command) const;
    bool segmentHits(Point p, std::size_t command, double reach) const;
    // Adds the segments drawn since the last call to the grid.
    void indexSegments() const;

    std::vector<Command> commands_;
    std::vector<Run> runs_;
    std::size_t segments_ = 0;  // drawn segments (styled LineTos)
    // The grid: segments by the cells of side kCell that their hit area
    // passes near; segments spanning very many cells (or out of the grid's
    // range) are kept aside and always tested.
    struct SegmentRef {
        std::uint32_t command, run;
    };
    mutable std::unordered_map<std::uint64_t, std::vector<SegmentRef>> cells_;
    mutable std::vector<SegmentRef> wide_;
    mutable std::size_t indexedRun_ = 0, indexedEnd_ = 0;
    bool runOpen_ = false;
    std::uint64_t generation_ = 0;
    Rect bounds_;
    Point pen_;
    double thickness_ = 0;
    bool styled_ = false;
};

class DrawingNode : public Node {
public:
    DrawingNode();
    std::string className() const override { return "Drawing"; }
    bool interactive() const override { return false; }
    Strokes& strokes() { return strokes_; }
    const Strokes& strokes() const { return strokes_; }
    Rect contentBounds() const override { return strokes_.bounds(); }
    bool hitContent(Point local, bool shape) const override;

private:
    Strokes strokes_;
};

// A decoded-later image: the encoded PNG bytes and its pixel size.
struct ImageData {
    std::string id;  // stable key for renderer caches
    std::vector<std::uint8_t> png;
    int width = 0;
    int height = 0;
};
using ImageDataPtr = std::shared_ptr<const ImageData>;

class ImageNode : public Node {
public:
    explicit ImageNode(ImageDataPtr image) : image_(std::move(image)) {}
    std::string className() const override { return "Image"; }
    bool interactive() const override { return false; }
    const ImageDataPtr& image() const { return image_; }
    Rect contentBounds() const override;

private:
    ImageDataPtr image_;
};

struct TextStyle {
    std::string font = "Noto Sans CJK SC";
    double size = 24;  // pixels
    std::uint32_t rgb = 0x000000;
    bool bold = false;
    enum class Align : std::uint8_t { Left, Center, Right } align = Align::Left;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Measures laid-out text. The media layer installs a Pango measurer; the
// default estimates from the font size so the stage works on its own.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the ink box of `text` laid out in `style`, one line per '\n'.
    virtual Rect measure(const std::string& text, const TextStyle& style) const = 0;
};
void setTextMeasurer(std::shared_ptr<const TextMeasurer> m);
const TextMeasurer& textMeasurer();

// A text field: a box of a given width and height (from content) holding
// text laid out in its style. Its bounds are the box; an auto-sized field
// (width 0) takes the measured text size.
class TextField : public Node {
public:
    std::string className() const override { return "TextField"; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& s);
    double boxWidth() const { return width_; }
    double boxHeight() const { return height_; }
    void setBox(double width, double height);
    Rect textBounds() const;  // measured, local coordinates
    Rect contentBounds() const override;

private:
    std::string text_;
    TextStyle style_;
    double width_ = 0, height_ = 0;
};

}  // namespace tally::stage
