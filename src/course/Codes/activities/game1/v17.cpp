// Twelve items shared out into four areas, three to each. Items stay where
// they are let go; the check counts, area by area, the items whose position
// lies in the area's box (an item in two overlapping areas counts for
// both) and fails at the first area that does not hold exactly three.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 17";
constexpr int kItems = 12;
constexpr int kAreas = 4;
constexpr int kEach = 3;

class Game1V17 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        items_ = G::draggableItems(&c, "btn", kItems, kWho, life_, [](const stage::NodePtr&) {});
        areas_ = G::numberedChildren(&c, "area", kAreas, kWho);
    }

    void Restart(Controller& c) override { c.common.ResetBtnPos(items_); }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    bool verdict() const {
        for (const auto& area : areas_) {
            if (!area) return false;
            const int count = G::countHeldBy(*area, items_);
            if (count != kEach) {
                stage::debuglog::write(std::to_string(count));
                return false;
            }
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> items_, areas_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V17)

}  // namespace tally::Codes
