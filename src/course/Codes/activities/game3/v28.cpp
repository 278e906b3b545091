// One source `btn0` gives up to 20 copies into `host`; right when each of the
// plates `area0` .. `area3` holds exactly two of the copies made since the
// last restart (their position inside the plate's box): four twos, not eight
// anywhere.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "Vemora/Games/Drag_Free_Copy.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 28";
constexpr int kLimit = 20;
constexpr int kPlates = 4;
constexpr int kEach = 2;

class Game3V28 : public Variant {
public:
    void InitGame(Controller& c) override {
        copies_.InitGame(1, "btn", {kLimit}, &c);
        plates_ = G::numberedChildren(&c, "area", kPlates, kWho);
    }

    void Restart(Controller&) override { copies_.Restart(); }

    void Check(Controller& c) override {
        bool right = true;
        for (const auto& plate : plates_)
            right = right && plate && G::countHeldBy(*plate, copies_.AddedBtns()) == kEach;
        c.ShowCheer(right);
    }

private:
    G::Drag_Free_Copy copies_;
    std::vector<stage::NodePtr> plates_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V28)

}  // namespace tally::Codes
