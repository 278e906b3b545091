// Game 1, variant 20: eighteen items linked in pairs by red lines (lesson 1:
// each picture of tens and ones with its number).
#include "Codes/activities/game1/Variants.h"
#include "Vemora/Games/Link_Single.h"

namespace tally::Codes {

namespace {

class Game1V20 : public Variant {
public:
    // Entry i is item i's partner: the pairs 0-9, 1-16, 2-10, 3-17, 4-11,
    // 5-13, 6-14, 7-12, 8-15.
    void InitGame(Controller& c) override {
        game_.Init("btn", {9, 16, 10, 17, 11, 13, 14, 12, 15, 0, 2, 4, 7, 5, 6, 8, 1, 3}, &c);
    }
    void Restart(Controller&) override { game_.InitState(); }
    void Check(Controller& c) override { c.ShowCheer(game_.Check()); }

private:
    Vemora::Games::Link_Single game_;
};

}  // namespace

std::unique_ptr<Variant> makeGame1V20() {
    return std::make_unique<Game1V20>();
}

}  // namespace tally::Codes
