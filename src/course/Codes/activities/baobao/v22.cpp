// Numbers onto six animated slots: 60, 40, 30, 80, 10 and 70 from the
// tiles 10, 30, 40, 60, 70 and 80. The slots' texts stay hidden (each slot
// draws its own look). A right answer plays every slot from frame 2 and
// takes the tiles away; a wrong one plays the slots' shake from frame 44
// and rests them on frame 1 a second later, the tiles where they are.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr int kWinFrame = 2;
constexpr int kFailFrame = 44;
constexpr double kFailMs = 1000;

class Baobao22 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        tiles_.Init("btn", "area", {10, 30, 40, 60, 70, 80}, {60, 40, 30, 80, 10, 70}, &c);
        for (const auto& slot : tiles_.Areas()) {
            slots_.push_back(std::dynamic_pointer_cast<stage::Clip>(slot));
            if (!slot) continue;
            if (auto txt = G::finder::lookUpOptional(slot.get(), "txt")) txt->setVisible(false);
        }
    }

    void Restart(Controller& c) override {
        cancelPending(c);
        tiles_.Restart();
        for (const auto& tile : tiles_.Btns()) G::showIf(tile, true);
        restSlots();
    }

    void Check(Controller& c) override {
        // A shake still running must not cut a later animation short.
        cancelPending(c);
        const bool right = tiles_.Check();
        c.ShowCheer(right);
        for (const auto& slot : slots_)
            if (slot) slot->playFrom(right ? kWinFrame : kFailFrame);
        if (right) {
            for (const auto& tile : tiles_.Btns()) G::showIf(tile, false);
            return;
        }
        pending_ = c.startTimer(kFailMs, life_.guard([this] {
            pending_ = 0;
            restSlots();
        }));
    }

private:
    void cancelPending(Controller& c) {
        if (pending_ && c.stage()) c.stage()->cancelTimer(pending_);
        pending_ = 0;
    }
    void restSlots() {
        for (const auto& slot : slots_) restOn(slot, 1);
    }

    G::HandlerLife life_;
    G::Drag_FillNum tiles_;
    std::vector<stage::ClipPtr> slots_;
    std::uint64_t pending_ = 0;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao22)

}  // namespace tally::Codes
