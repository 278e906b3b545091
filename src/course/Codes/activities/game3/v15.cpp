// Ten items `btn0` .. `btn9` sorted into two rows, each in index order from
// left to right: items 0 to 4 on the upper rails (y from 441 to 509: the
// wagons' home rows above them do not count), items 5 to 9 on the lower
// rails (y at least 660). Six more items `btnA0` .. `btnA5`
// can be moved too but are not judged. A pressed item comes to the top and
// stays where it is let go.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 15";
constexpr int kItems = 10;
constexpr int kFree = 6;
constexpr double kUpperRowMinY = 441;
constexpr double kUpperRowMaxY = 509;
constexpr double kLowerRowMinY = 660;

class Game3V15 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        auto stay = [](const stage::NodePtr&) {};
        items_ = G::draggableItems(&c, "btn", kItems, kWho, life_, stay, true);
        free_ = G::draggableItems(&c, "btnA", kFree, kWho, life_, stay, true);
    }

    void Restart(Controller& c) override {
        c.common.ResetBtnPos(items_);
        c.common.ResetBtnPos(free_);
    }

    void Check(Controller& c) override { c.ShowCheer(sorted()); }

private:
    bool sorted() const {
        for (int k = 0; k < kItems; ++k) {
            const auto& item = items_[static_cast<size_t>(k)];
            if (!item) {
                stage::debuglog::write(std::string(kWho) + ": item " + std::to_string(k) + " is missing");
                return false;
            }
            const bool upper = k < kItems / 2;
            const double y = item->y();
            if (upper ? y < kUpperRowMinY || y > kUpperRowMaxY : y < kLowerRowMinY) return false;
            const bool lastOfRow = k == kItems / 2 - 1 || k == kItems - 1;
            if (lastOfRow) continue;
            const auto& next = items_[static_cast<size_t>(k + 1)];
            if (!next || item->x() >= next->x()) return false;
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> items_, free_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V15)

}  // namespace tally::Codes
