// The controllers of the lesson activities: one class per activity module
// kind (`qingjing`, `tanmi1`, `tanmi2`, `game1` ... `game5`, `baobao`),
// registered as "Codes.<kind>". A module names its variant; the controller
// takes that variant's set-up, restart and check from the kind's table.
//
// A template variant is a row of its kind's table (a list of steps, see
// Steps.h), run by one generic variant. A variant with rules of its own is a
// small class (one file each, in the kind's folder), registered in the same
// table; it sees the controller, i.e. the module's root clip, and keeps its
// templates as members.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Codes/Activity.h"
#include "Codes/activities/Steps.h"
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
    // How many numbered activity sounds ("<label>_Sd1" ..) it narrates; the
    // content builder asks, so that each lesson carries them.
    virtual int numberedSounds() const { return 0; }
};

using VariantMaker = std::function<std::unique_ptr<Variant>()>;

// Defines the maker of an own-rule variant class, `makeGame1V5()` for
// `Game1V5`, which the kind's table lists as `OWN("5", Game1V5)`.
#define OWN_VARIANT_MAKER(Class)             \
    std::unique_ptr<Variant> make##Class() { \
        return std::make_unique<Class>();    \
    }

// The variants of one activity kind: its template rows and its own-rule
// classes by variant number (as content writes it: "20").
struct KindVariants {
    std::vector<VariantRow> rows = {};
    std::map<std::string, VariantMaker> own = {};
};

// The generic variant that runs a row's steps.
std::unique_ptr<Variant> makeRowVariant(VariantRow row);

class Controller : public Activity {
public:
    // `standard`: the kind's buttons and labels, which the variant may change.
    Controller(std::shared_ptr<const stage::Timeline> timeline, const ActivityKind& standard,
               std::string className, std::unique_ptr<Variant> variant);
    std::string className() const override { return className_; }

    // The named child of the root clip, or null (with a debug-log line
    // naming the controller and the child).
    stage::NodePtr childPtr(const std::string& name);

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

// The activity classes of every kind (Kinds.h) with their variants, for the
// class registry.
void registerActivityClasses(module::ClassRegistry& registry);

// Each kind's table, one screen in its folder (src/course/Codes/activities/<kind>/rows.cpp).
KindVariants qingjingVariants();
KindVariants tanmi1Variants();
KindVariants tanmi2Variants();
KindVariants game1Variants();
KindVariants game2Variants();
KindVariants game3Variants();
KindVariants game4Variants();
KindVariants game5Variants();
KindVariants baobaoVariants();

}  // namespace tally::Codes
