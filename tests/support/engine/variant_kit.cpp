#include "engine/variant_kit.h"

#include <stdexcept>

#include "Codes/Registry.h"

namespace tally::enginetest {

void VariantTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(3);
    Codes::registerClasses(registry);
}

Codes::Controller& VariantTest::make(const std::string& className, const std::string& variant) {
    controller =
        std::dynamic_pointer_cast<Codes::Controller>(registry.create(className, {frames(1), variant}));
    if (!controller) throw std::runtime_error("no controller " + className + " " + variant);
    return *controller;
}

void VariantTest::start() {
    for (const char* name : {"btnCheck", "btnRestart"})
        if (!controller->childByName(name)) box(name, 700, 500, 40, false, controller.get());
    stage.addChild(controller);
}

std::string VariantTest::check() {
    const size_t before = log.size();
    dispatchClick(*controller->childByName("btnCheck"));
    std::string verdict = "none";
    for (size_t i = before; i < log.size(); ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
    }
    for (int i = 0; i < 8; ++i) stage.tick();
    return verdict;
}

void VariantTest::restart() {
    dispatchClick(*controller->childByName("btnRestart"));
}

}  // namespace tally::enginetest
