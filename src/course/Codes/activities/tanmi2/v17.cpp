// Second exploration: a workbench with a pull-out menu of fifteen number
// cards (5, 10, ..., 50, then 60, ..., 100), one copy each at scale 4, and
// two pictures (candied haws, a starfish), twenty copies each at scale 2;
// `btnRotate` turns the copy let go last by 90 degrees.
#include "Codes/activities/tanmi2/Variants.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi2.h"

namespace tally::Codes {

namespace {

class Tanmi2_17 : public Variant {
public:
    void InitGame(Controller& c) override {
        const std::vector<std::string> cards = {"5",  "10", "15", "20", "25", "30", "35", "40",
                                                "45", "50", "60", "70", "80", "90", "100"};
        std::vector<int> limits(cards.size(), 1);
        limits.insert(limits.end(), {20, 20});
        game_.InitGame(static_cast<int>(limits.size()), "btn", limits, &c, {4, 2}, 90, cards, false);
        Restart(c);
    }

    void Restart(Controller&) override { game_.Restart(); }

private:
    Vemora::Games::Drag_Free_Copy_Tanmi2 game_;
};

}  // namespace

std::unique_ptr<Variant> makeTanmi2_17() {
    return std::make_unique<Tanmi2_17>();
}

}  // namespace tally::Codes
