// Two addition sentences from twenty number tiles: 10 + 3 = 13 on slots
// 0 to 2 and 10 + 4 = 14 on slots 3 to 5. The addends of each sentence may
// stand in either order.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

namespace {

class Baobao1 : public Variant {
public:
    void InitGame(Controller& c) override {
        tiles_.Init("btn", "area", {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14},
                    {10, 3, 13, 10, 4, 14}, &c);
    }
    void Restart(Controller&) override { tiles_.Restart(); }
    void Check(Controller& c) override {
        if (tiles_.Check()) {
            c.ShowCheer(true);
            return;
        }
        // The failed check has written each slot's tile text; read them back.
        const std::vector<int> n = slotNumbers(tiles_);
        auto pair = [&](std::size_t i, int a, int b) {
            return (n[i] == a && n[i + 1] == b) || (n[i] == b && n[i + 1] == a);
        };
        c.ShowCheer(n.size() == 6 && pair(0, 10, 3) && n[2] == 13 && pair(3, 10, 4) && n[5] == 14);
    }

private:
    Vemora::Games::Drag_FillNum tiles_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao1)

}  // namespace tally::Codes
