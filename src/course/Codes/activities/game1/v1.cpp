// Mark the three pictures whose numbers make 19, then build the sentence
// □ + □ + □ = 19 from the tiles 1, 3, 5, 9, 11, 19. The check reads which
// tile lies on each slot into the slot's text (the texts stay until the
// next check), wants 19 in the last slot and a sum of 19 in the first
// three, and only then asks the switches: btn0..btn2 marked, btn3, btn4 not.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Click_Switch.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 1";
const std::vector<int> kTileNumbers = {1, 3, 5, 9, 11, 19};
constexpr int kSlotCount = 4;
constexpr int kSum = 19;

class Game1V1 : public Variant {
public:
    void InitGame(Controller& c) override {
        switches_.Init(1, 2, {2, 2, 2, 1, 1}, 5, &c);
        life_.renew();
        tiles_ = G::draggableItems(
            &c, "btnA", static_cast<int>(kTileNumbers.size()), kWho, life_,
            life_.guard([this](const stage::NodePtr& tile) { snapOntoPlace(slots_, *tile, tiles_); }));
        for (std::size_t i = 0; i < tiles_.size(); ++i)
            if (tiles_[i]) G::setTextOf(*tiles_[i], std::to_string(kTileNumbers[i]));
        slots_ = G::numberedChildren(&c, "area", kSlotCount, kWho);
    }

    void Restart(Controller& c) override {
        c.common.ResetBtnPos(tiles_);
        switches_.Restart();
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    bool verdict() {
        for (const auto& slot : slots_) {
            if (!slot) {
                stage::debuglog::write(std::string(kWho) + ": a slot is missing");
                return false;
            }
            G::setTextOf(*slot, "");
            for (const auto& tile : tiles_)
                if (tile && G::boxHoldsPositionOf(*tile, *slot)) G::setTextOf(*slot, G::textOf(*tile));
        }
        if (G::textOf(*slots_[3]) != std::to_string(kSum)) return false;
        int sum = 0;
        for (int i = 0; i < 3; ++i) sum += numberIn(G::textOf(*slots_[static_cast<std::size_t>(i)]));
        stage::debuglog::write(std::to_string(sum));
        if (sum != kSum) return false;
        return switches_.Check();
    }

    G::Click_Switch switches_;
    G::HandlerLife life_;
    std::vector<stage::NodePtr> tiles_, slots_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V1)

}  // namespace tally::Codes
