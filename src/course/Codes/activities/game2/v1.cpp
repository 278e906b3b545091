// Game 2, variant 1: number tiles 15, 16, 20, 36, 38, 40 onto three slots
// that must hold 20, 15 and 40; the other tiles are distractors.
#include "Codes/activities/game2/Variants.h"
#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

namespace {

class Game2V1 : public Variant {
public:
    void InitGame(Controller& c) override {
        game_.Init("btn", "area", {15, 16, 20, 36, 38, 40}, {20, 15, 40}, &c);
    }
    void Restart(Controller&) override { game_.Restart(); }
    void Check(Controller& c) override { c.ShowCheer(game_.Check()); }

private:
    Vemora::Games::Drag_FillNum game_;
};

}  // namespace

std::unique_ptr<Variant> makeGame2V1() {
    return std::make_unique<Game2V1>();
}

}  // namespace tally::Codes
