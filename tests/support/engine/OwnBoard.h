// A test board for an activity variant with rules of its own: the kind's
// controller made by the class registry, holding the standard buttons that
// the registry names and the children a test lists (clips of as many frames
// as the variant's animations need, on a grid, each with a square to hit),
// set up as the module's start sets it up.
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Codes/Registry.h"
#include "Codes/activities/Controller.h"
#include "engine/drag_kit.h"
#include "module/ClassRegistry.h"
#include "module/Loader.h"
#include "stage/Leaves.h"

namespace tally::enginetest {

// One child of the board: a path below the root (`cake/cake`), its frame
// count and, where the variant needs a behaviour, the class to make it of.
struct BoardPart {
    std::string path;
    int frames = 12;
    std::string className = {};
    std::vector<std::pair<std::string, int>> labels = {};
};

class OwnBoardTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        makeContentRoot(3);
        module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
        common.mainDir = "Volume6/lession1/";
        Codes::registerClasses(registry);
    }
    void TearDown() override {
        if (board && board->parent()) board->parent()->removeChild(board.get());
        board.reset();
        DragTest::TearDown();
    }

    // The controller of `className` variant `number`, with the kind's
    // standard buttons and `parts`, started on the stage.
    Codes::Controller& start(const std::string& className, const std::string& number,
                             const std::vector<BoardPart>& parts) {
        board = std::dynamic_pointer_cast<Codes::Controller>(
            registry.create(className, module::ClassArgs{frames(1), number}));
        if (!board) throw std::runtime_error("no controller " + className + " " + number);
        for (const auto& name : registry.requiredChildren(className, number))
            if (name.rfind("btn", 0) == 0 && !board->childByName(name)) add({name, 2});
        for (const auto& part : parts) add(part);
        root->addChild(board);
        stage.tick();
        return *board;
    }

    stage::Clip& clipAt(const std::string& path) {
        stage::Node* node = board.get();
        std::istringstream names(path);
        for (std::string name; std::getline(names, name, '/');) {
            auto child = node->childByName(name);
            if (!child) throw std::runtime_error("the board has no " + path);
            node = child.get();
        }
        auto* c = dynamic_cast<stage::Clip*>(node);
        if (!c) throw std::runtime_error(path + " is not a clip");
        return *c;
    }
    void click(const std::string& path) { dispatchClick(clipAt(path)); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage.tick();
    }
    // "cheer", "fail" or "none": the feedback shown since log line `from`.
    std::string verdictSince(size_t from) const {
        std::string verdict = "none";
        for (size_t i = from; i < log.size(); ++i) {
            if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
            if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
        }
        return verdict;
    }
    std::string lastSound() const {
        auto played = sound.played();
        return played.empty() ? "" : played.back();
    }

    module::ClassRegistry registry;
    std::shared_ptr<Codes::Controller> board;

private:
    void add(const BoardPart& part) {
        stage::Node* parent = board.get();
        std::string name = part.path;
        if (auto slash = part.path.rfind('/'); slash != std::string::npos) {
            parent = &clipAt(part.path.substr(0, slash));
            name = part.path.substr(slash + 1);
        }
        if (name == "txt") {
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            txt->setBox(15, 15);
            parent->addChild(txt);
            return;
        }
        auto timeline = std::make_shared<stage::Timeline>(*frames(part.frames));
        for (const auto& [label, frame] : part.labels) timeline->labels.push_back({label, frame});
        stage::ClipPtr c;
        if (!part.className.empty())
            c = std::dynamic_pointer_cast<stage::Clip>(registry.create(part.className, {timeline, ""}));
        if (!c) c = std::make_shared<stage::Clip>(timeline);
        c->setName(name);
        c->stop();
        c->addChild(square(30));
        const int i = cell_++;
        c->setPosition(40 + (i % 16) * 44, 40 + (i / 16) * 44);
        parent->addChild(c);
    }

    int cell_ = 0;
};

}  // namespace tally::enginetest
