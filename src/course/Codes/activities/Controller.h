// The controllers of the lesson activities: one class per activity module
// kind (`qingjing`, `tanmi1`, `tanmi2`, `game1` ... `game5`, `baobao`),
// registered as "Codes.<kind>". A module names its variant; the controller
// takes that variant's set-up, restart and check from the kind's table.
//
// A variant is a small class of its own (one file each, in the kind's
// folder: src/course/Codes/activities/game1/v20.cpp, ...). It sees the controller,
// i.e. the module's root clip, and keeps its templates as members.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Codes/Activity.h"
#include "module/ClassRegistry.h"

namespace tally::Codes {

class Controller;

class Variant {
public:
    virtual ~Variant() = default;
    // The kind's standard buttons, changed where the variant differs (one
    // without a check button, the game 4 that leads on to game 5, ...).
    virtual ActivityKind adjust(ActivityKind kind) const { return kind; }
    virtual void InitGame(Controller& c) = 0;
    virtual void Restart(Controller&) {}
    // Ends, as a rule, with c.ShowCheer(verdict).
    virtual void Check(Controller&) {}
};

using VariantMaker = std::function<std::unique_ptr<Variant>()>;
// Variant number (as content writes it: "20") to its maker.
using VariantTable = std::map<std::string, VariantMaker>;

class Controller : public Activity {
public:
    Controller(std::shared_ptr<const stage::Timeline> timeline, ActivityType type, std::string className,
               std::unique_ptr<Variant> variant);
    std::string className() const override { return className_; }

    // The named child of the root clip, or null (with a debug-log line
    // naming the controller and the child).
    stage::Node* child(const std::string& name);
    stage::NodePtr childPtr(const std::string& name);
    // Children `prefix + first` .. `prefix + (first + count - 1)`, skipping
    // (and logging) missing ones.
    std::vector<stage::NodePtr> family(const std::string& prefix, int count, int first = 0);

protected:
    // Content carries no frame scripts, so the set-up first rests `btnIntro`
    // on its idle frame 1 (it toggles between frames 1 and 2), then runs the
    // variant's.
    void InitGame() override;
    void Restart() override { variant_->Restart(*this); }
    void Check() override { variant_->Check(*this); }

private:
    std::string className_;
    std::unique_ptr<Variant> variant_;
};

// The activity classes with their variant tables, for the class registry.
void registerActivityClasses(module::ClassRegistry& registry);

// Each kind's table, filled in its folder (src/course/Codes/activities/<kind>/variants.cpp).
VariantTable qingjingVariants();
VariantTable tanmi1Variants();
VariantTable tanmi2Variants();
VariantTable game1Variants();
VariantTable game2Variants();
VariantTable game3Variants();
VariantTable game4Variants();
VariantTable game5Variants();
VariantTable baobaoVariants();

}  // namespace tally::Codes
