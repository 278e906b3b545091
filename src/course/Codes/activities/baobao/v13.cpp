// Baobao: seven number tiles `btn0` .. `btn6` (33, 34, 35, 43, 44, 46, 47)
// onto four slots `area0` .. `area3`, which must hold 47, 33, 35 and 44.
#include "Codes/activities/baobao/Variants.h"
#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

namespace {

class Baobao13 : public Variant {
public:
    void InitGame(Controller& c) override {
        game_.Init("btn", "area", {33, 34, 35, 43, 44, 46, 47}, {47, 33, 35, 44}, &c);
    }
    void Restart(Controller&) override { game_.Restart(); }
    void Check(Controller& c) override { c.ShowCheer(game_.Check()); }

private:
    Vemora::Games::Drag_FillNum game_;
};

}  // namespace

std::unique_ptr<Variant> makeBaobao13() {
    return std::make_unique<Baobao13>();
}

}  // namespace tally::Codes
