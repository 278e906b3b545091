/*
 * Builds a small board around one controller made by the class registry, runs it on the test stage
 * and reads its verdict out of the debug log. make() creates the controller with its buttons,
 * add() hangs parts below it, and start() puts it on the stage and ticks once, so the calls go in
 * that order. check() and restart() store the log's length in mark_ before they click, and
 * linesSinceClick() reads from there.
 */
#include "engine/variant_kit.h"

#include <set>

#include <sstream>
#include <stdexcept>

#include "Codes/Registry.h"
#include "stage/Leaves.h"

namespace tally::enginetest {

void VariantTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(2);
    common.contentDir = "Volume6/";
    common.mainDir = "Volume6/lession1/";
    Codes::registerClasses(registry);
}

void VariantTest::TearDown() {
    if (ctl && ctl->parent()) ctl->parent()->removeChild(ctl.get());
    ctl.reset();
    DragTest::TearDown();
}

Codes::Controller& VariantTest::make(const std::string& className, const std::string& variant) {
    if (ctl && ctl->parent()) ctl->parent()->removeChild(ctl.get());
    ctl = std::dynamic_pointer_cast<Codes::Controller>(registry.create(className, {frames(1), variant}));
    // The cast gives null both when the registry returned nothing and when it made something that
    // is not a Codes::Controller.
    if (!ctl) throw std::runtime_error("no controller " + className + " " + variant);
    cell_ = 0;
    for (Codes::StdButton b : ctl->kind().buttons) addButton(*ctl, Codes::buttonName(b), 2, 0, 700, 20);
    return *ctl;
}

void VariantTest::add(const std::vector<BoardPart>& parts) {
    for (const BoardPart& part : parts) {
        stage::Node* parent = ctl.get();
        std::string name = part.path;
        if (auto slash = part.path.rfind('/'); slash != std::string::npos) {
            // Only the last name is created here. For `cake/cake` the first part must already be
            // on the board, since clipAt() throws when a name on the way is missing.
            parent = &clipAt(part.path.substr(0, slash));
            name = part.path.substr(slash + 1);
        }
        if (name == "txt") {
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            txt->setBox(15, 15);
            parent->addChild(txt);
            continue;
        }
        auto timeline = std::make_shared<stage::Timeline>(*frames(part.frames));
        for (const auto& [label, frame] : part.labels) timeline->labels.push_back({label, frame});
        stage::ClipPtr c;
        if (!part.className.empty())
            c = std::dynamic_pointer_cast<stage::Clip>(registry.create(part.className, {timeline, ""}));
        if (!c) c = std::make_shared<stage::Clip>(timeline);
        c->setName(name);
        c->stop();
        c->addChild(square(part.size));
        // Presence counts, not the value: x = 100 without y puts the part at (100, 0), and no grid
        // cell is used up.
        if (part.x || part.y) {
            c->setPosition(part.x.value_or(0), part.y.value_or(0));
        } else {
            const int i = cell_++;
            // Sixteen cells to a row, 44 apart: cell 17 is column 1 of row 1, at (84, 84).
            c->setPosition(40 + (i % 16) * 44, 40 + (i / 16) * 44);
        }
        parent->addChild(c);
    }
}

void VariantTest::start() {
    root->addChild(ctl);
    stage.tick();
}

Codes::Controller& VariantTest::start(const std::string& className, const std::string& variant,
                                      const std::vector<BoardPart>& parts) {
    make(className, variant);
    add(parts);
    start();
    return *ctl;
}

void VariantTest::clickButton(const char* name) {
    mark_ = log.size();
    dispatchClick(clipAt(name));
}

std::optional<bool> VariantTest::verdictSince(std::size_t from) const {
    std::optional<bool> verdict;
    // The first line that names a feedback decides, so a cheer followed by a fail still reads as
    // true.
    for (std::size_t i = from; i < log.size() && !verdict; ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = true;
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = false;
    }
    return verdict;
}

std::optional<bool> VariantTest::check() {
    if (!ctl->childByName("btnCheck")) {
        // The mark moves even without a button, so linesSinceClick() does not return the lines of
        // an earlier click.
        mark_ = log.size();
        return std::nullopt;
    }
    clickButton("btnCheck");
    // Read before the ticks below, so that lines logged while the feedback plays do not count.
    const std::optional<bool> verdict = verdictSince(mark_);
    // The feedback plays to its end, and with it what the check started.
    ticks(8);
    return verdict;
}

void VariantTest::restart() {
    clickButton("btnRestart");
}

std::vector<std::string> VariantTest::linesSinceClick() const {
    return {log.begin() + static_cast<std::ptrdiff_t>(mark_), log.end()};
}

stage::Clip& VariantTest::clipAt(const std::string& path) {
    stage::Node* node = ctl.get();
    std::istringstream names(path);
    // An unknown name makes node null and ends the walk; an empty path yields no name and leaves
    // node at the controller.
    for (std::string name; node && std::getline(names, name, '/');) node = node->childByName(name).get();
    auto* c = dynamic_cast<stage::Clip*>(node);
    if (!c) throw std::runtime_error("the board has no clip " + path);
    return *c;
}

void VariantTest::ticks(int n) {
    for (int i = 0; i < n; ++i) stage.tick();
}

std::string VariantTest::lastSound() const {
    auto played = sound.played();
    return played.empty() ? "" : played.back();
}

std::vector<stage::NodePtr> VariantTest::items() const {
    const std::set<std::string> standard(Vemora::kStandardButtonNames.begin(),
                                         Vemora::kStandardButtonNames.end());
    std::vector<stage::NodePtr> out;
    for (const auto& c : ctl->children())
        if (!standard.count(c->name())) out.push_back(c);
    return out;
}

}  // namespace tally::enginetest
