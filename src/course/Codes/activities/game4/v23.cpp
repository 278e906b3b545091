// Game 4, variant 23: number tiles 25, 60 and 100 onto three slots that
// must hold 25, 60 and 100: each tile onto the slot of its own index.
#include "Codes/activities/game4/Variants.h"
#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

namespace {

class Game4V23 : public Variant {
public:
    void InitGame(Controller& c) override { game_.Init("btn", "area", {25, 60, 100}, {25, 60, 100}, &c); }
    void Restart(Controller&) override { game_.Restart(); }
    void Check(Controller& c) override { c.ShowCheer(game_.Check()); }

private:
    Vemora::Games::Drag_FillNum game_;
};

}  // namespace

std::unique_ptr<Variant> makeGame4V23() {
    return std::make_unique<Game4V23>();
}

}  // namespace tally::Codes
