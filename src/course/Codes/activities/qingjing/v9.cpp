// Scenario: six buttons `btn0` .. `btn5` show pictures. A click on button k
// sends `mc` to frame k + 1 and plays the scenario's sound k + 1.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

using Vemora::Games::indexBehind;
using Vemora::Games::numberedChildren;

class Qingjing9 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        mc_ = Vemora::Games::namedChild<stage::Clip>(&c, "mc", "qingjing 9");
        // Content carries no frame scripts: the picture rests on its first
        // frame until a button chooses another.
        if (mc_) mc_->showFrame(1);
        btns_ = numberedChildren<stage::Clip>(&c, "btn", 6, "qingjing 9");
        Vemora::Games::onClickEach(btns_, life_, [this, &c](stage::Clip& btn) {
            auto k = indexBehind(btn.name(), "btn");
            if (!k) return;
            if (mc_) mc_->showFrame(*k + 1);
            c.common.PlayGameSd(true, Vemora::Common::lbQingjing, *k + 1);
        });
    }

private:
    Vemora::Games::HandlerLife life_;
    stage::ClipPtr mc_;
    std::vector<stage::ClipPtr> btns_;
};

}  // namespace

std::unique_ptr<Variant> makeQingjing9() {
    return std::make_unique<Qingjing9>();
}

}  // namespace tally::Codes
