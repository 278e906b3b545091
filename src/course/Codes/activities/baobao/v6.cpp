// Two numbers from the tiles 1 to 20: 7 on slot 0 and 15 on slot 1, as the
// picture reads them (8 + 7 = 15: the blue dots, then all the dots). A right answer plays the closing
// animations `mc0` and `mc1`, which end showing the number of their slot, and takes the tiles 5, 7, 13 and 15
// off the table.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "baobao 6";
// The tiles 5, 7, 13 and 15, hidden after a right answer.
const std::vector<std::string> kClosingTiles = {"btn4", "btn6", "btn12", "btn14"};

void showText(const stage::ClipPtr& mc, bool show) {
    if (!mc) return;
    if (auto txt = G::finder::lookUpOptional(mc.get(), "txt")) txt->setVisible(show);
}

class Baobao6 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        tiles_.Init("btn", "area", countingUp(1, 20), {7, 15}, &c);
        for (const auto& name : kClosingTiles) closing_.push_back(G::namedChild(&c, name, kWho));
        clips_ = G::numberedChildren<stage::Clip>(&c, "mc", 2, kWho);
        const auto& slots = tiles_.Areas();
        // At its last frame each animation rests and shows its slot's number.
        for (std::size_t i = 0; i < clips_.size() && i < slots.size(); ++i) {
            const stage::ClipPtr& mc = clips_[i];
            if (!mc) continue;
            std::weak_ptr<stage::Clip> weakMc = mc;
            std::weak_ptr<stage::Node> weakSlot = slots[i];
            mc->setFrameAction(mc->frameCount(), life_.guard([weakMc, weakSlot] {
                auto clip = weakMc.lock();
                if (!clip) return;
                clip->stop();
                auto slot = weakSlot.lock();
                if (slot) G::setTextOf(*clip, G::textOf(*slot));
                showText(clip, true);
            }));
        }
        Restart(c);
    }

    void Restart(Controller&) override {
        for (const auto& tile : closing_) G::showIf(tile, true);
        tiles_.Restart();
        for (const auto& mc : clips_) {
            showText(mc, false);
            restOn(mc, 1);
        }
    }

    void Check(Controller& c) override {
        const bool right = tiles_.Check();
        if (right) {
            for (const auto& mc : clips_)
                if (mc) mc->playFrom(2);
            for (const auto& tile : closing_) G::showIf(tile, false);
        }
        c.ShowCheer(right);
    }

private:
    G::HandlerLife life_;
    G::Drag_FillNum tiles_;
    std::vector<stage::NodePtr> closing_;
    std::vector<stage::ClipPtr> clips_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao6)

}  // namespace tally::Codes
