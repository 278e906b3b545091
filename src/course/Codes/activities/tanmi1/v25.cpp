// First exploration: number tiles 1 to 10 onto five slots (6, 5, 1, 3, 2),
// then a closing animation. A right answer plays `mc` from its label
// "lb_Over" and the cheer waits for its last frame; a wrong one fails at
// once. The restart sends the tiles home and plays `mc` from frame 2.
//
// The cheer at the last frame is armed by a right check and used once: a
// restart, a failed check, or `mc` passing its last frame again without a
// new right check, shows no cheer for an answer that nobody checked.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

class Tanmi1_25 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.with({StdButton::Check}); }

    void InitGame(Controller& c) override {
        life_.renew();
        tiles_.Init("btn", "area", countingUp(1, 10), {6, 5, 1, 3, 2}, &c, false);
        mc_ = Vemora::Games::namedChild<stage::Clip>(&c, "mc", "tanmi1 25");
    }

    void Restart(Controller&) override {
        tiles_.Restart();
        armed_ = false;
        if (mc_) mc_->playFrom(2);
    }

    void Check(Controller& c) override {
        if (!tiles_.Check()) {
            armed_ = false;
            c.ShowCheer(false);
            return;
        }
        if (!mc_) {
            c.ShowCheer(true);
            return;
        }
        armed_ = true;
        stage::Clip* mc = mc_.get();
        mc->setFrameAction(mc->frameCount(), life_.guard([this, mc, &c] {
            mc->stop();
            if (!armed_) return;
            armed_ = false;
            c.ShowCheer(true);
        }));
        mc->playFrom("lb_Over");
    }

private:
    Vemora::Games::Drag_FillNum tiles_;
    Vemora::Games::HandlerLife life_;
    stage::ClipPtr mc_;
    bool armed_ = false;
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi1_25)

}  // namespace tally::Codes
