// Thirty-six items to sort into six boxes: items 0 to 17 are of kind 0,
// 18 to 23 of kind 1 and 24 to 35 of kind 2 (the kind is stored on each
// item as `ans`). A pressed item comes to the top and follows the pointer;
// it stays where it is let go. Each box must hold exactly six items: three
// of kind 0, one of kind 1 and two of kind 2. An item is in the box that
// holds its position, so an item lying across two boxes counts in one.
#include <array>
#include <string>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

constexpr int kItems = 36;
constexpr int kBoxes = 6;
constexpr std::array<int, 3> kWanted = {3, 1, 2};

int kindOf(int item) {
    return item < 18 ? 0 : item < 24 ? 1 : 2;
}

class Game4V12 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        items_ = Vemora::Games::draggableItems(
            &c, "btn", kItems, "game4 12", life_, [](const stage::NodePtr&) {},
            /*raise=*/true);
        for (int i = 0; i < kItems; ++i)
            if (const auto& item = items_[static_cast<size_t>(i)]) item->fields().set("ans", kindOf(i));
        boxes_ = Vemora::Games::numberedChildren(&c, "area", kBoxes, "game4 12");
    }

    void Restart(Controller& c) override { c.common.ResetBtnPos(items_); }

    void Check(Controller& c) override { c.ShowCheer(Sorted()); }

private:
    bool Sorted() const {
        for (const auto& box : boxes_) {
            if (!box) return false;
            int total = 0;
            std::array<int, 3> kinds{};
            for (const auto& item : items_) {
                if (!item || !Vemora::Games::boxHoldsPositionOf(*box, *item)) continue;
                ++total;
                ++kinds[static_cast<size_t>(item->fields().get<int>("ans"))];
            }
            if (total != 6) return false;
            if (kinds != kWanted) {
                stage::debuglog::write(std::to_string(kinds[0]) + " " + std::to_string(kinds[1]) + " " +
                                       std::to_string(kinds[2]));
                return false;
            }
        }
        stage::debuglog::write("cheer");
        return true;
    }

    Vemora::Games::HandlerLife life_;
    std::vector<stage::NodePtr> items_, boxes_;
};

}  // namespace

OWN_VARIANT_MAKER(Game4V12)

}  // namespace tally::Codes
