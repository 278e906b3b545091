// Second exploration: a workbench of number cards 1 to 10 (two copies each)
// and three pictures, beside a picture `mc` that the buttons `btnA0` and
// `btnA1` switch to its frame 2 or 3; a restart shows frame 1 again.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

class Tanmi2_24 : public Variant {
public:
    void InitGame(Controller& c) override {
        std::vector<int> limits(10, 2);
        limits.insert(limits.end(), {50, 20, 20});
        bench_ = startStep(CopyDrags{.buttonCount = 13,
                                     .limits = limits,
                                     .palette = Palette::Workbench,
                                     .scales = {3, 1.5},
                                     .rotateStep = 10,
                                     .texts = countingTexts(1, 10)});
        bench_->setUp(c);
        mc_ = G::namedChild<stage::Clip>(&c, "mc", "tanmi2 24");
        life_.renew();
        G::onClickEach(G::numberedChildren<stage::Clip>(&c, "btnA", 2, "tanmi2 24"), life_,
                       [this](stage::Clip& btn) {
                           auto k = G::indexBehind(btn.name(), "btnA");
                           if (k && mc_) mc_->showFrame(*k + 2);
                       });
        Restart(c);
    }

    void Restart(Controller&) override {
        if (mc_) mc_->showFrame(1);
        if (bench_) bench_->restart();
    }

private:
    std::unique_ptr<RunningStep> bench_;
    G::HandlerLife life_;
    stage::ClipPtr mc_;
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi2_24)

}  // namespace tally::Codes
