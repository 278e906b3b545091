#include "engine/variant_kit.h"

#include "Codes/Registry.h"
#include "engine/click_fixture.h"

namespace tally::enginetest {

void VariantTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(2);
    common.contentDir = "Volume6/";
    common.mainDir = "Volume6/lession1/";
    Codes::registerClasses(registry);
}

Codes::Controller& VariantTest::make(const std::string& className, const std::string& number) {
    activity = std::dynamic_pointer_cast<Codes::Controller>(registry.create(className, {frames(1), number}));
    if (!activity) throw std::runtime_error(className + " " + number + " is not a controller");
    double x = 700;
    for (const char* name : {"btnIntro", "btnReturn", "btnRestart", "btnCheck"}) {
        button(name, name == std::string("btnIntro") ? 2 : 1, x, 560);
        x += 20;
    }
    return *activity;
}

void VariantTest::start() {
    root->addChild(activity);
    stage.tick();
}

stage::ClipPtr VariantTest::button(const std::string& name, int frameCount, double x, double y, double size) {
    return addButton(*activity, name, frameCount, x, y, size);
}

std::string VariantTest::check() {
    const size_t before = log.size();
    dispatchClick(*activity->childByName("btnCheck"));
    std::string verdict = "none";
    for (size_t i = before; i < log.size(); ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
    }
    for (int i = 0; i < 10; ++i) stage.tick();
    return verdict;
}

void VariantTest::restart() {
    dispatchClick(*activity->childByName("btnRestart"));
}

}  // namespace tally::enginetest
