/*
 * Builds a small interactive scene out of vector paths and hangs it on a stage. The helpers at the
 * top turn coordinates and a colour into filled paths, shape nodes and text fields; addDemoScene
 * stacks those in a fixed order, since later children draw over earlier ones. After it returns,
 * the scene lives on through its listeners: clicks on the button advance a counter that shows
 * hidden dots, and pointer events start and end the drag of a tile. The click state is kept inside
 * the listeners, so nothing here needs a scene object or a cleanup call.
 */
#include "DemoScene.h"

#include <memory>
#include <vector>

#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace tally::app {
namespace {

using stage::PathSegment;
using stage::Point;
using stage::VectorPath;
using Kind = PathSegment::Kind;

// Sets both how many dots are built and the count at which a click clears the row, so the index
// into the lit dots stays in range.
constexpr int kDots = 10;

stage::Paint solid(std::uint32_t rgb) {
    stage::Paint p;
    p.kind = stage::Paint::Kind::Solid;
    p.rgb = rgb;
    return p;
}

// The four corner arcs run clockwise from the top right, each a centre, radii, then start angle
// and sweep in degrees. No straight sides are added: they come from joining one arc's end to the
// next one's start, so the order of the arcs matters.
VectorPath roundedRect(double x, double y, double w, double h, double r, std::uint32_t rgb) {
    VectorPath path;
    auto arc = [&](double cx, double cy, double start) {
        PathSegment s;
        s.kind = Kind::ArcTo;
        s.p[0] = {cx, cy};
        s.p[1] = {r, r};
        s.p[2] = {start, 90};
        path.segments.push_back(s);
    };
    path.segments.push_back({Kind::MoveTo, {{x + r, y}}});
    arc(x + w - r, y + r, 270);
    arc(x + w - r, y + h - r, 0);
    arc(x + r, y + h - r, 90);
    arc(x + r, y + r, 180);
    path.segments.push_back({Kind::Close, {}});
    path.fill = solid(rgb);
    return path;
}

VectorPath circle(double cx, double cy, double r, std::uint32_t rgb) {
    VectorPath path;
    PathSegment s;
    s.kind = Kind::ArcTo;
    s.p[0] = {cx, cy};
    s.p[1] = {r, r};
    s.p[2] = {0, 360};
    path.segments = {{Kind::MoveTo, {{cx + r, cy}}}, s, {Kind::Close, {}}};
    path.fill = solid(rgb);
    return path;
}

// The control point sits at `top`, but a quadratic curve only gets halfway there: with top 380 and
// bottom 768 the crest is at y 574.
VectorPath hill(double x0, double x1, double top, double bottom, std::uint32_t rgb) {
    VectorPath path;
    PathSegment curve;
    curve.kind = Kind::QuadTo;
    curve.p[0] = {(x0 + x1) / 2, top};
    curve.p[1] = {x1, bottom};
    path.segments = {{Kind::MoveTo, {{x0, bottom}}}, curve, {Kind::Close, {}}};
    path.fill = solid(rgb);
    return path;
}

std::shared_ptr<stage::ShapeNode> shape(std::vector<VectorPath> paths) {
    return std::make_shared<stage::ShapeNode>(std::make_shared<stage::VectorShape>(std::move(paths)));
}

std::shared_ptr<stage::TextField> label(const std::string& text, double size, std::uint32_t rgb,
                                        double width) {
    auto field = std::make_shared<stage::TextField>();
    stage::TextStyle style;
    style.size = size;
    style.rgb = rgb;
    style.bold = true;
    style.align = stage::TextStyle::Align::Center;
    field->setStyle(style);
    field->setBox(width, size * 1.5);
    field->setText(text);
    // Lets the pointer through to the button or tile that the text lies on.
    field->setTakesPointer(false);
    return field;
}

}  // namespace

void addDemoScene(stage::Stage& st) {
    auto scene = std::make_shared<stage::Clip>();
    scene->setName("demo");
    // The axes scale separately to fill the stage, so a 1920 x 1080 stage gives 1.875 and 1.40625
    // and stretches circles into ellipses.
    scene->setScaleX(st.width() / 1024);
    scene->setScaleY(st.height() / 768);
    st.addChild(scene);

    scene->addChild(shape({roundedRect(0, 0, 1024, 768, 0, 0xBFE6FF), circle(880, 120, 60, 0xFFD54F),
                           hill(-200, 600, 380, 768, 0x8BC34A), hill(350, 1250, 420, 768, 0x689F38)}));

    auto title = label("Tally 你好", 64, 0x1A237E, 1024);
    title->setName("txtTitle");
    title->setPosition(0, 60);
    scene->addChild(title);

    // The row of dots: each dot has a grey and a lit look.
    auto dots = std::make_shared<stage::Container>();
    dots->setName("dots");
    // Centres run from 36 to 684 inside the row, so an x of 152 puts its middle at 512, half of
    // 1024.
    dots->setPosition(152, 250);
    scene->addChild(dots);
    std::vector<stage::NodePtr> lit;
    for (int i = 0; i < kDots; ++i) {
        auto off = shape({circle(36 + 72 * i, 36, 26, 0xFFFFFF)});
        auto on = shape({circle(36 + 72 * i, 36, 30, 0xFF7043)});
        on->setVisible(false);
        dots->addChild(off);
        // Added after its partner and 4 units larger in radius, so it covers the other dot fully
        // once visible.
        dots->addChild(on);
        lit.push_back(on);
    }

    // The button lights the next dot; after the last one the row starts over.
    auto button = std::make_shared<stage::Clip>();
    button->setName("btnGo");
    button->setHandCursor(true);
    button->setPosition(412, 400);
    button->addChild(shape({roundedRect(0, 0, 200, 90, 24, 0x3949AB)}));
    auto buttonText = label("+1", 48, 0xFFFFFF, 200);
    buttonText->setPosition(0, 8);
    button->addChild(buttonText);
    scene->addChild(button);
    // Shared, because the listener's captures are const and the number must last from click to
    // click. Clicks 1 to 10 light dots 0 to 9; click 11 only clears the row, and click 12 lights
    // dot 0 again.
    auto count = std::make_shared<int>(0);
    button->listen(stage::events::kClick, [lit, count](stage::Event&) {
        if (*count == kDots) {
            for (auto& dot : lit) dot->setVisible(false);
            *count = 0;
        } else {
            lit[*count]->setVisible(true);
            ++*count;
        }
    });
    // The button owns these listeners, so a strong pointer captured in them would keep it alive
    // forever.
    std::weak_ptr<stage::Clip> weakButton = button;
    auto press = [weakButton](double scale) {
        return [weakButton, scale](stage::Event&) {
            if (auto b = weakButton.lock()) {
                b->setScaleX(scale);
                b->setScaleY(scale);
            }
        };
    };
    button->listen(stage::events::kPointerDown, press(0.95));
    button->listen(stage::events::kPointerUp, press(1));
    // A press that slides off the button may be released elsewhere, so leaving also restores the
    // size.
    button->listen(stage::events::kPointerLeave, press(1));

    // A number tile to drag around.
    auto tile = std::make_shared<stage::Clip>();
    tile->setName("btnTile");
    tile->setHandCursor(true);
    tile->setPosition(700, 560);
    tile->addChild(
        shape({roundedRect(0, 0, 110, 110, 18, 0xFFFFFF), roundedRect(6, 6, 98, 98, 14, 0xFFB300)}));
    auto tileText = label("3", 64, 0x4E342E, 110);
    tileText->setPosition(0, 6);
    tile->addChild(tileText);
    scene->addChild(tile);
    stage::Stage* stagePtr = &st;
    std::weak_ptr<stage::Clip> weakTile = tile;
    tile->listen(stage::events::kPointerDown, [stagePtr, weakTile](stage::Event&) {
        if (auto t = weakTile.lock()) {
            // Last among its siblings means drawn on top; the last index is the count less one, as
            // the move adds no child.
            t->parent()->moveChild(t.get(), t->parent()->childCount() - 1);
            stagePtr->beginDrag(t);
        }
    });
    // Listens on the stage rather than the tile, so the drag can end wherever the pointer is;
    // releases with no drag under way are ignored.
    st.listen(stage::events::kPointerUp, [stagePtr](stage::Event&) {
        if (stagePtr->dragged()) stagePtr->endDrag();
    });
}

}  // namespace tally::app
