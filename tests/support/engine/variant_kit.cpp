#include "engine/variant_kit.h"

#include <stdexcept>

namespace tally::enginetest {

void VariantTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(2);
    common.contentDir = "Volume6/";
    Codes::registerActivityClasses(registry);
}

Codes::Controller& VariantTest::make(const std::string& className, const std::string& variant) {
    ctl = std::dynamic_pointer_cast<Codes::Controller>(registry.create(className, {frames(1), variant}));
    if (!ctl) throw std::runtime_error(className + " is no controller");
    for (const char* n : {"btnIntro", "btnReturn", "btnRestart", "btnCheck", "btnPrev", "btnNext"})
        addButton(*ctl, n, 2, 0, 700, 20);
    return *ctl;
}

void VariantTest::start() {
    root->addChild(ctl);
    stage.tick();
}

void VariantTest::clickButton(const char* name) {
    mark_ = log.size();
    dispatchClick(*ctl->childByName(name));
}

std::optional<bool> VariantTest::check() {
    clickButton("btnCheck");
    std::optional<bool> verdict;
    for (std::size_t i = mark_; i < log.size() && !verdict; ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = true;
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = false;
    }
    // The feedback plays to its end, and with it what the check started.
    for (int i = 0; i < 8; ++i) stage.tick();
    return verdict;
}

void VariantTest::restart() {
    clickButton("btnRestart");
}

std::vector<std::string> VariantTest::linesSinceClick() const {
    return {log.begin() + static_cast<std::ptrdiff_t>(mark_), log.end()};
}

}  // namespace tally::enginetest
