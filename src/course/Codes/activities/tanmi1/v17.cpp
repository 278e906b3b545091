// First exploration: five buttons `btn0` .. `btn4` reveal the pictures
// `mc0` .. `mc4`. A click on button k shows picture k and plays narration
// k + 1; a restart hides all five again.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

constexpr int kCount = 5;

class Tanmi1_17 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        btns_ = Vemora::Games::numberedChildren<stage::Clip>(&c, "btn", kCount, "tanmi1 17");
        mcs_ = Vemora::Games::numberedChildren<stage::Clip>(&c, "mc", kCount, "tanmi1 17");
        Vemora::Games::onClickEach(btns_, life_, [this, &c](stage::Clip& btn) {
            auto k = Vemora::Games::indexBehind(btn.name(), "btn");
            if (!k || *k < 0 || *k >= kCount) return;
            if (mcs_[static_cast<size_t>(*k)]) mcs_[static_cast<size_t>(*k)]->setVisible(true);
            c.common.PlayGameSd(true, Vemora::Common::lbTanMi1, *k + 1);
        });
        Restart(c);
    }

    void Restart(Controller&) override {
        for (const auto& mc : mcs_)
            if (mc) mc->setVisible(false);
    }

private:
    Vemora::Games::HandlerLife life_;
    std::vector<stage::ClipPtr> btns_, mcs_;
};

}  // namespace

std::unique_ptr<Variant> makeTanmi1_17() {
    return std::make_unique<Tanmi1_17>();
}

}  // namespace tally::Codes
