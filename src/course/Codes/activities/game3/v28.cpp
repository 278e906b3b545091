// One source `btn0` gives up to 20 copies into `host`; right when exactly 8
// of the copies made since the last restart lie with their position inside
// `area`.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "Vemora/Games/Drag_Free_Copy.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 28";
constexpr int kLimit = 20;
constexpr int kWanted = 8;

class Game3V28 : public Variant {
public:
    void InitGame(Controller& c) override {
        copies_.InitGame(1, "btn", {kLimit}, &c);
        area_ = G::namedChild(&c, "area", kWho);
    }

    void Restart(Controller&) override { copies_.Restart(); }

    void Check(Controller& c) override {
        c.ShowCheer(area_ && G::countHeldBy(*area_, copies_.AddedBtns()) == kWanted);
    }

private:
    G::Drag_Free_Copy copies_;
    stage::NodePtr area_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V28)

}  // namespace tally::Codes
