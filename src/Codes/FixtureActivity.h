// A stand-in activity for tests of the shell and the lesson menu: the start
// and the standard buttons of the kind its variant names ("qingjing",
// "tanmi1", ... "baobao"), no exercise of its own; its check always shows
// a cheer. Lesson 2's fixture modules use it until that lesson's real
// activities exist.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Codes/Activity.h"
#include "module/ClassRegistry.h"

namespace tally::Codes {

class FixtureActivity : public Activity {
public:
    FixtureActivity(std::shared_ptr<const stage::Timeline> timeline, ActivityType type);
    std::string className() const override { return "Codes.FixtureActivity"; }

    // The variant names, one for each kind of activity module.
    static std::vector<std::string> variants();
    static module::ClassFactory factory();

protected:
    // The introduction button waits on its idle frame.
    void InitGame() override;
    void Check() override { ShowCheer(true); }
};

}  // namespace tally::Codes
