// Small builders shared by the stage tests: boxes, factories and timelines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"

namespace tally::stage::testing {

// A filled rectangle shape (not interactive itself, like content art).
inline VectorShapePtr rectShape(double x, double y, double w, double h) {
    VectorPath path;
    path.fill.kind = Paint::Kind::Solid;
    path.segments = {{PathSegment::Kind::MoveTo, {{x, y}}},
                     {PathSegment::Kind::LineTo, {{x + w, y}}},
                     {PathSegment::Kind::LineTo, {{x + w, y + h}}},
                     {PathSegment::Kind::LineTo, {{x, y + h}}},
                     {PathSegment::Kind::Close, {}}};
    return std::make_shared<VectorShape>(std::vector<VectorPath>{path});
}

// A clip showing a w x h box at its origin, named `name`, at (x, y).
inline ClipPtr boxClip(const std::string& name, double x, double y, double w = 10, double h = 10) {
    auto c = std::make_shared<Clip>();
    c->setName(name);
    c->setPosition(x, y);
    c->addChild(std::make_shared<ShapeNode>(rectShape(0, 0, w, h)));
    return c;
}

class FnFactory : public ChildFactory {
public:
    FnFactory(std::string name, std::function<NodePtr()> make)
        : name_(std::move(name)), make_(std::move(make)) {}
    NodePtr instantiate() const override { return make_(); }
    std::string symbolName() const override { return name_; }

private:
    std::string name_;
    std::function<NodePtr()> make_;
};

inline ChildFactoryPtr containerFactory() {
    return std::make_shared<FnFactory>("Container", [] { return std::make_shared<Container>(); });
}

inline Placement place(std::uint32_t key, std::string name, ChildFactoryPtr factory, Matrix m = {}) {
    Placement p;
    p.key = key;
    p.name = std::move(name);
    p.factory = std::move(factory);
    p.matrix = m;
    return p;
}

// A timeline of `frames` empty frames.
inline std::shared_ptr<Timeline> emptyFrames(int frames) {
    auto t = std::make_shared<Timeline>();
    t->frames.resize(static_cast<std::size_t>(frames));
    return t;
}

// A pointer event log: "type@name" for every event heard by the listeners
// that `listen` attaches.
struct EventLog {
    std::vector<std::string> lines;
    void listen(Node& node, const std::vector<std::string>& types) {
        for (const auto& type : types)
            node.listen(type, [this, &node, type](Event&) { lines.push_back(type + "@" + node.name()); });
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

}  // namespace tally::stage::testing
