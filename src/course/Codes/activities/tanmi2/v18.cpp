// Second exploration: a workbench of eighteen pictures (one copy each, two
// of the ninth and tenth) that stops every sound playing once it is set up,
// not only the narration.
#include "Codes/activities/Controller.h"
#include "stage/Stage.h"

namespace tally::Codes {

namespace {

class Tanmi2_18 : public Variant {
public:
    void InitGame(Controller& c) override {
        std::vector<int> limits(18, 1);
        limits[8] = limits[9] = 2;
        bench_ = startStep(CopyDrags{.buttonCount = 18,
                                     .limits = limits,
                                     .palette = Palette::Workbench,
                                     .scales = {3, 3},
                                     .rotateStep = 15});
        bench_->setUp(c);
        if (stage::Stage* st = c.stage(); st && st->soundSystem()) st->soundSystem()->stopAll();
    }

    void Restart(Controller&) override {
        if (bench_) bench_->restart();
    }

private:
    std::unique_ptr<RunningStep> bench_;
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi2_18)

}  // namespace tally::Codes
