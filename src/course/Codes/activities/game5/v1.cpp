// Matching pairs among six cards `btn0` .. `btn5`: cards 0-1, 2-3 and 4-5
// belong together. A click selects a card (frame 2) or, on the selected one,
// deselects it; a click on a second card compares the two: a pair shows its
// mark `mc<pair>` and both cards stop reacting; either way both go back to
// frame 1. Right when all three marks are shown. A restart hides the marks
// and puts every card back to its idle look, ready to react.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game5 1";
constexpr int kCards = 6;
constexpr int kPairs = 3;

class Game5V1 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        btns_ = G::numberedChildren<stage::Clip>(&c, "btn", kCards, kWho);
        G::onClickEach(btns_, life_, [this, &c](stage::Clip& card) {
            if (auto k = G::indexBehind(card.name(), "btn"); k && *k >= 0 && *k < kCards) click(c, *k);
        });
        mcs_ = G::numberedChildren(&c, "mc", kPairs, kWho);
        Restart(c);
    }

    // Every card idle and reacting again, no mark shown. A card that was
    // selected goes back to its idle look too, so that no card looks chosen
    // while none is.
    void Restart(Controller& c) override {
        crtBtn_ = -1;
        c.common.SetArrayEnable(btns_, true);
        c.common.SetMcsFrame(btns_, 1);
        for (const auto& mc : mcs_)
            if (mc) mc->setVisible(false);
    }

    void Check(Controller& c) override {
        for (const auto& mc : mcs_)
            if (!mc || !mc->visible()) {
                c.ShowCheer(false);
                return;
            }
        c.ShowCheer(true);
    }

private:
    void click(Controller& c, int k) {
        auto card = [this](int i) { return btns_[static_cast<size_t>(i)].get(); };
        if (crtBtn_ < 0) {
            card(k)->showFrame(2);
            crtBtn_ = k;
            return;
        }
        const int s = crtBtn_;
        crtBtn_ = -1;
        if (k == s) {
            card(k)->showFrame(1);
            return;
        }
        const bool match = s % 2 == 0 ? k == s + 1 : k == s - 1;
        const int pair = (s % 2 == 0 ? s : k) / 2;
        stage::debuglog::write(std::to_string(pair));
        if (match) {
            stage::debuglog::write("right");
            if (const auto& mc = mcs_[static_cast<size_t>(pair)]) mc->setVisible(true);
            c.common.SetMcEnable(card(k), false);
            c.common.SetMcEnable(card(s), false);
        } else {
            stage::debuglog::write("wrong");
        }
        card(k)->showFrame(1);
        if (auto* other = card(s)) other->showFrame(1);
    }

    G::HandlerLife life_;
    std::vector<stage::ClipPtr> btns_;
    std::vector<stage::NodePtr> mcs_;
    int crtBtn_ = -1;
};

}  // namespace

OWN_VARIANT_MAKER(Game5V1)

}  // namespace tally::Codes
