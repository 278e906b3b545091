// First exploration: buttons `btn0` .. `btn2` start the animations `mc0` ..
// `mc2`; once all three have left their first frame, `btn3` joins them: it
// hides `mc1` and plays `mc0` on from frame 4. (`mc0` is a staged reveal
// clip: it shows `mc1` again when it reaches its last frame.) The restart
// sends all three back to their first frame and shows `mc1` again, so a
// restart during the join gives back the untouched board.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

constexpr int kClips = 3;
constexpr int kJoinFrame = 4;

class Tanmi1_14 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        mcs_ = Vemora::Games::numberedChildren<stage::Clip>(&c, "mc", kClips, "tanmi1 14");
        btns_ = Vemora::Games::numberedChildren<stage::Clip>(&c, "btn", kClips, "tanmi1 14");
        Vemora::Games::onClickEach(btns_, life_, [this](stage::Clip& btn) {
            auto k = Vemora::Games::indexBehind(btn.name(), "btn");
            if (k && *k >= 0 && *k < kClips && mcs_[static_cast<std::size_t>(*k)])
                mcs_[static_cast<std::size_t>(*k)]->playFrom(2);
        });
        if (auto join = Vemora::Games::namedChild<stage::Clip>(&c, "btn3", "tanmi1 14"))
            Vemora::Games::onClickEach({join}, life_, [this](stage::Clip&) { Join(); });
    }

    void Restart(Controller&) override {
        for (const auto& mc : mcs_)
            if (mc) mc->showFrame(1);
        if (mcs_[1]) mcs_[1]->setVisible(true);
    }

private:
    void Join() {
        if (!allStarted(mcs_)) return;
        mcs_[1]->setVisible(false);
        mcs_[0]->playFrom(kJoinFrame);
    }

    Vemora::Games::HandlerLife life_;
    std::vector<stage::ClipPtr> mcs_, btns_;
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi1_14)

}  // namespace tally::Codes
