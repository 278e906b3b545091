/*
 * Supplies box clips and the pointer gestures that move them. box makes a clip through a symbol
 * and hangs it on root, which SetUp has put on the stage, so that dragTo and dragBy can reach it
 * with the stage's pointer.
 */
#include "engine/drag_kit.h"

#include "Vemora/Games/DragSupport.h"

namespace tally::enginetest {

namespace {

class BoxSymbol : public stage::ChildFactory, public std::enable_shared_from_this<BoxSymbol> {
public:
    BoxSymbol(double size, bool withText) : size_(size), withText_(withText) {}
    stage::NodePtr instantiate() const override {
        auto c = std::make_shared<stage::Clip>(frames(1));
        c->addChild(square(size_));
        if (withText_) {
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            txt->setBox(size_ / 2, size_ / 2);
            txt->setPosition(size_ / 4, size_ / 4);
            c->addChild(txt);
        }
        // shared_from_this needs the symbol to be owned by a shared_ptr, which is why symbols are
        // made through boxSymbol.
        c->setSymbol(shared_from_this());
        return c;
    }
    std::string symbolName() const override { return "box"; }

private:
    double size_;
    bool withText_;
};

}  // namespace

std::shared_ptr<stage::ChildFactory> boxSymbol(double size, bool withText) {
    return std::make_shared<BoxSymbol>(size, withText);
}

void DragTest::SetUp() {
    EngineTest::SetUp();
    stage.addChild(root);
}

stage::NodePtr DragTest::box(const std::string& name, double x, double y, double size, bool withText,
                             stage::Node* parent) {
    stage::NodePtr b = boxSymbol(size, withText)->instantiate();
    b->setName(name);
    b->setPosition(x, y);
    (parent ? parent : root.get())->addChild(b);
    return b;
}

// The press is at the centre but the target is for the registration point, so the offset between
// the two is added to the release point. A 40 box at (100, 100) under an unmoved parent is pressed
// at (120, 120); to reach (200, 100) it is released at (220, 120).
void DragTest::dragTo(const stage::Node& clip, stage::Point to) {
    stage::Rect b = clip.bounds();
    stage::Point grab{b.x + b.width / 2, b.y + b.height / 2};
    stage::Point reg = clip.toStage({0, 0});
    stage::Point target = clip.parent()->toStage(to);
    stage.pointerMove(grab);
    stage.pointerDown();
    stage.pointerMove({(grab.x + target.x) / 2, (grab.y + target.y) / 2});
    stage.pointerMove({target.x + grab.x - reg.x, target.y + grab.y - reg.y});
    stage.pointerUp();
}

// The distance is added to the stage position directly, so a scaled parent does not change how far
// the pointer moves.
void DragTest::dragBy(const stage::Node& clip, double dx, double dy) {
    stage::Rect b = clip.bounds();
    stage::Point grab{b.x + b.width / 2, b.y + b.height / 2};
    stage.pointerMove(grab);
    stage.pointerDown();
    stage.pointerMove({grab.x + dx, grab.y + dy});
    stage.pointerUp();
}

std::string DragTest::text(const stage::NodePtr& clip) {
    return Vemora::Games::textOf(*clip);
}

stage::Point DragTest::pos(const stage::NodePtr& clip) {
    return {clip->x(), clip->y()};
}

}  // namespace tally::enginetest
