/*
 * Puts a registry-made controller on the stage with the six standard buttons and the children a
 * test lists, then clicks on it and reads the verdict from the log. start must run before at,
 * click or check, which all look up children of the activity it stores.
 */
#include "engine/child_list_kit.h"

#include <stdexcept>

#include "Codes/Registry.h"
#include "module/Loader.h"

namespace tally::enginetest {

void ChildListTest::SetUp() {
    EngineTest::SetUp();
    makeContentRoot(2);
    module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    Codes::registerClasses(registry);
}

Codes::Controller& ChildListTest::start(const std::string& className, const std::string& variant,
                                      const std::vector<KitChild>& children) {
    activity = std::dynamic_pointer_cast<Codes::Controller>(registry.create(className, {frames(1), variant}));
    if (!activity) throw std::runtime_error("no controller " + className + " " + variant);
    for (const char* name : {"btnIntro", "btnReturn", "btnRestart", "btnCheck", "btnPrev", "btnNext"}) {
        auto b = clip(2, name);
        b->stop();
        activity->addChild(b);
    }
    // A nested child finds its parent through at, so the parent must come earlier in the list;
    // otherwise at throws.
    for (const KitChild& c : children) {
        const auto slash = c.name.rfind('/');
        stage::Node* parent = slash == std::string::npos ? activity.get() : &at(c.name.substr(0, slash));
        auto made = clip(c.frames, slash == std::string::npos ? c.name : c.name.substr(slash + 1));
        made->addChild(square(c.size));
        made->setX(c.x);
        made->setY(c.y);
        parent->addChild(made);
    }
    stage.addChild(activity);
    stage.tick();
    return *activity;
}

// Follows the path from the activity down. A missing name makes node null and ends the loop, and
// the cast of null then leads to the same exception as a child that is not a clip.
stage::Clip& ChildListTest::at(const std::string& path) {
    stage::Node* node = activity.get();
    std::string rest = path;
    while (node) {
        const auto slash = rest.find('/');
        node = node->childByName(rest.substr(0, slash)).get();
        if (slash == std::string::npos) break;
        rest = rest.substr(slash + 1);
    }
    auto* c = dynamic_cast<stage::Clip*>(node);
    if (!c) throw std::runtime_error("no clip " + path);
    return *c;
}

std::string ChildListTest::check() {
    const size_t before = log.size();
    click("btnCheck");
    std::string verdict = "none";
    for (size_t i = before; i < log.size(); ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
    }
    // The verdict is already read, so nothing logged during these ticks can change it.
    for (int i = 0; i < 6; ++i) stage.tick();
    return verdict;
}

}  // namespace tally::enginetest
