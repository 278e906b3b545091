// Game 3, variant 18: join the dots `btn1` to `btn80` in order; the hint
// `mcLight` runs until the first dot is clicked and the segments go into
// `host`. The check button is wired, but there is nothing to check.
#include "Codes/activities/game3/Variants.h"
#include "Vemora/Games/Link_Points_Click.h"

namespace tally::Codes {

namespace {

class Game3V18 : public Variant {
public:
    void InitGame(Controller& c) override { game_.InitGame("btn", 80, &c); }
    void Restart(Controller&) override { game_.Restart(); }
    void Check(Controller&) override {}

private:
    Vemora::Games::Link_Points_Click game_;
};

}  // namespace

std::unique_ptr<Variant> makeGame3V18() {
    return std::make_unique<Game3V18>();
}

}  // namespace tally::Codes
