/*
 * Turns one module's data into a set of factories and the timelines that tie them together. The
 * constructor does the building: it registers the embedded sounds, makes factories for shapes,
 * texts and images, then builds the symbols children first, so that a frame can hold finished
 * factories of what it places. After that an instance is made by walking no module data at all: a
 * symbol factory asks the class registry for a clip over the shared timeline, marks it with symbol
 * and scope, and builds frame 1.
 */
#include "module/Instantiate.h"

#include "module/EmbeddedSounds.h"
#include "stage/Leaves.h"
#include "stage/Services.h"

namespace tally::module {
namespace {

using stage::ChildFactoryPtr;
using stage::NodePtr;

// Leaves: each instance shares the content (shape, image) or copies the
// definition (text), and remembers the factory that made it.
template <class Derived>
class LeafFactory : public stage::ChildFactory, public std::enable_shared_from_this<Derived> {
public:
    explicit LeafFactory(std::string name) : name_(std::move(name)) {}
    std::string symbolName() const override { return name_; }
    NodePtr instantiate() const override {
        // The cast picks the derived class's make() at compile time, so Derived must be the class
        // that inherits from this one.
        NodePtr node = static_cast<const Derived*>(this)->make();
        // shared_from_this only works once a shared_ptr owns the factory, so factories have to be
        // created with make_shared, as the constructor below does.
        node->setSymbol(this->shared_from_this());
        return node;
    }

private:
    std::string name_;
};

class ShapeFactory : public LeafFactory<ShapeFactory> {
public:
    ShapeFactory(std::string name, stage::VectorShapePtr shape)
        : LeafFactory(std::move(name)), shape_(std::move(shape)) {}
    NodePtr make() const { return std::make_shared<stage::ShapeNode>(shape_); }

private:
    stage::VectorShapePtr shape_;
};

class TextFactory : public LeafFactory<TextFactory> {
public:
    TextFactory(std::string name, TextDef text) : LeafFactory(std::move(name)), text_(std::move(text)) {}
    NodePtr make() const {
        // Width and height are handed over as stored, including the 0 that stands for "sized to
        // the text".
        auto field = std::make_shared<stage::TextField>();
        field->setText(text_.text);
        field->setStyle(text_.style);
        field->setBox(text_.width, text_.height);
        return field;
    }

private:
    TextDef text_;
};

class ImageFactory : public LeafFactory<ImageFactory> {
public:
    ImageFactory(std::string name, stage::ImageDataPtr image)
        : LeafFactory(std::move(name)), image_(std::move(image)) {}
    NodePtr make() const { return std::make_shared<stage::ImageNode>(image_); }

private:
    stage::ImageDataPtr image_;
};

// A clip symbol. Holds the module data so that its embedded sounds stay
// findable while any of its clips (or copies of them) can still play.
class SymbolFactory : public stage::ChildFactory, public std::enable_shared_from_this<SymbolFactory> {
public:
    SymbolFactory(std::shared_ptr<const ModuleData> data, const ClassRegistry& registry,
                  stage::ScopePtr scope, std::string name, std::string className, std::string variant,
                  std::shared_ptr<const stage::Timeline> timeline)
        : data_(std::move(data)),
          registry_(registry),
          scope_(std::move(scope)),
          name_(std::move(name)),
          className_(std::move(className)),
          variant_(std::move(variant)),
          timeline_(std::move(timeline)) {}

    std::string symbolName() const override { return name_; }
    NodePtr instantiate() const override { return make(); }

    // Returns the clip type, while instantiate passes the same object on as a plain node.
    stage::ClipPtr make() const {
        stage::ClipPtr clip = registry_.create(className_, ClassArgs{timeline_, variant_});
        // The registry may return null for a class; a plain clip on the same timeline then takes
        // its place.
        if (!clip) clip = std::make_shared<stage::Clip>(timeline_);
        // Symbol and scope are set before the first frame is built, so both are already in place
        // when that frame's children are made.
        clip->setSymbol(shared_from_this());
        clip->setScope(scope_);
        clip->buildFirstFrame();
        return clip;
    }

private:
    std::shared_ptr<const ModuleData> data_;
    // Held by reference and not owned: the registry has to outlive this factory, which clips and
    // timelines can keep alive long after the instantiator is gone.
    const ClassRegistry& registry_;
    stage::ScopePtr scope_;
    // variant_ is empty for every symbol except the root.
    std::string name_, className_, variant_;
    std::shared_ptr<const stage::Timeline> timeline_;
};

}  // namespace

ModuleInstantiator::ModuleInstantiator(std::shared_ptr<const ModuleData> data, const ClassRegistry& registry,
                                       stage::ScopePtr scope, std::string moduleName)
    : data_(std::move(data)), scope_(std::move(scope)) {
    // The parameter `data` has been moved from by now, so the body must go through data_.
    const ModuleData& d = *data_;
    registerEmbeddedSounds(data_, moduleName);

    // These tables last only as long as the constructor. A leaf factory lives on through the
    // frames that place it, and one that no frame places is freed at the end.
    std::vector<ChildFactoryPtr> shapes, texts, images;
    for (std::size_t i = 0; i < d.shapes.size(); ++i)
        shapes.push_back(std::make_shared<ShapeFactory>("shape " + std::to_string(i), d.shapes[i]));
    for (std::size_t i = 0; i < d.texts.size(); ++i)
        texts.push_back(std::make_shared<TextFactory>("text " + std::to_string(i), d.texts[i]));
    for (std::size_t i = 0; i < d.images.size(); ++i)
        images.push_back(std::make_shared<ImageFactory>("image " + std::to_string(i), d.images[i]));
    // Kept in the order of d.sounds, so a frame's sound index can be used here directly.
    std::vector<stage::SoundRef> sounds;
    for (const auto& s : d.sounds) sounds.push_back({embeddedSoundId(moduleName, s.name), s.name});

    // Finds the factory a placement refers to, or null when the index is past the end of its
    // table: with 3 shapes, ref 3 gives null. A symbol slot is also null until that symbol has
    // been built.
    auto refFactory = [&](const PlacementDef& p) -> ChildFactoryPtr {
        const std::vector<ChildFactoryPtr>* table = nullptr;
        switch (p.kind) {
            case PlacementDef::Kind::Symbol:
                table = &symbols_;
                break;
            case PlacementDef::Kind::Shape:
                table = &shapes;
                break;
            case PlacementDef::Kind::Text:
                table = &texts;
                break;
            case PlacementDef::Kind::Image:
                table = &images;
                break;
        }
        return p.ref < table->size() ? (*table)[p.ref] : nullptr;
    };

    // Makes the timeline and factory of one symbol. The symbols it places must have been built
    // before, since a placement whose factory is still null is dropped here for good.
    auto build = [&](std::size_t index) {
        const SymbolDef& sym = d.symbols[index];
        auto timeline = std::make_shared<stage::Timeline>();
        timeline->labels = sym.labels;
        for (const auto& f : sym.frames) {
            stage::Frame frame;
            for (const auto& p : f.placements)
                if (auto factory = refFactory(p))
                    frame.placements.push_back(
                        {p.key, p.name, std::move(factory), p.matrix, p.color, p.visible});
            // An index outside the sound table is skipped and the frame keeps its other sounds.
            for (auto s : f.sounds)
                if (s < sounds.size()) frame.sounds.push_back(sounds[s]);
            frame.stop = f.stop;
            timeline->frames.push_back(std::move(frame));
        }
        // A symbol without frames gets one empty frame, so that building frame 1 has something to
        // work on.
        if (timeline->frames.empty()) timeline->frames.emplace_back();
        std::string className = sym.className;
        // Checked here so that the log gets one line per symbol rather than one per instance.
        if (!registry.knows(className)) {
            stage::debuglog::write("module " + moduleName + ": unknown class \"" + className +
                                   "\" of symbol \"" + sym.name + "\", made a plain clip");
            className = "Clip";
        }
        const bool isRoot = sym.name == d.rootSymbol;
        symbols_[index] =
            std::make_shared<SymbolFactory>(data_, registry, scope_, sym.name, className,
                                            isRoot ? d.variant : std::string(), std::move(timeline));
    };

    // Children before parents: a timeline points at the factories of the
    // symbols it places. A symbol reached again while it is being built
    // (a cycle, which the reader rejects) is left out of its parent.
    symbols_.assign(d.symbols.size(), nullptr);
    // White is not reached yet, Grey is on the work stack, Black is built.
    enum : std::uint8_t { White, Grey, Black };
    std::vector<std::uint8_t> colour(d.symbols.size(), White);
    // Starting from every symbol, not just the root, also builds those that no frame places;
    // factory() can still be asked for them by name.
    for (std::size_t start = 0; start < d.symbols.size(); ++start) {
        if (colour[start] != White) continue;
        // An explicit stack replaces recursion, so deeply nested symbols do not use up the call
        // stack. Each entry is a symbol and the children it has yet to visit.
        std::vector<std::pair<std::size_t, std::vector<std::size_t>>> work;
        // A child placed in several frames is listed several times; the colour test below makes
        // the repeats harmless.
        auto children = [&](std::size_t i) {
            std::vector<std::size_t> out;
            for (const auto& f : d.symbols[i].frames)
                for (const auto& p : f.placements)
                    if (p.kind == PlacementDef::Kind::Symbol && p.ref < d.symbols.size())
                        out.push_back(p.ref);
            return out;
        };
        work.push_back({start, children(start)});
        colour[start] = Grey;
        while (!work.empty()) {
            // Both names refer into the last element of `work`, so they must not be used after the
            // pop_back or push_back below.
            auto& [node, pending] = work.back();
            // With no children left the symbol can be built. If symbol 0 places 1 and then 2, the
            // list is taken from its end: 2 is built, then 1, then 0.
            if (pending.empty()) {
                build(node);
                colour[node] = Black;
                work.pop_back();
                continue;
            }
            std::size_t next = pending.back();
            pending.pop_back();
            // A Black child is already built and a Grey one is still on the stack; neither is
            // pushed again.
            if (colour[next] == White) {
                colour[next] = Grey;
                work.push_back({next, children(next)});
            }
        }
    }
    // root_ stays null when no symbol has the root's name, and instantiateRoot then returns null.
    for (std::size_t i = 0; i < d.symbols.size(); ++i)
        if (d.symbols[i].name == d.rootSymbol) root_ = symbols_[i];
}

stage::ChildFactoryPtr ModuleInstantiator::factory(const std::string& symbolName) const {
    // symbols_ runs parallel to data_->symbols, so the index found in one serves for the other.
    for (std::size_t i = 0; i < data_->symbols.size(); ++i)
        if (data_->symbols[i].name == symbolName) return symbols_[i];
    return nullptr;
}

stage::ClipPtr ModuleInstantiator::instantiateRoot() const {
    if (!root_) return nullptr;
    // The static cast holds because root_ comes from symbols_, which is filled with SymbolFactory
    // objects only, and these make clips.
    return std::static_pointer_cast<stage::Clip>(root_->instantiate());
}

}  // namespace tally::module
