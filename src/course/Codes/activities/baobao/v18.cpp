// Numbers 1 to 10 onto five slots that stand at angles: a tile dropped on a
// slot takes the slot's turn and size. The answers are 7, 8, 5, 10 and 3;
// a right answer also shows the picture `mc` on its frame 2.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

class Baobao18 : public Variant {
public:
    void InitGame(Controller& c) override {
        mc_ = Vemora::Games::namedChild<stage::Clip>(&c, "mc", "baobao 18");
        tiles_.Init("btn", "area", countingUp(1, 10), {7, 8, 5, 10, 3}, &c, true);
    }
    void Restart(Controller&) override {
        restOn(mc_, 1);
        tiles_.Restart();
    }
    void Check(Controller& c) override {
        c.ShowCheer(tiles_.Check());
        if (tiles_.Check()) restOn(mc_, 2);
    }

private:
    stage::ClipPtr mc_;
    Vemora::Games::Drag_FillNum tiles_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao18)

}  // namespace tally::Codes
