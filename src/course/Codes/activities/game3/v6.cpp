// Six pictures `btn0` .. `btn5` dragged onto six places `area0` .. `area5`.
// A picture let go with its position inside a place snaps onto the first
// such place (the picture that sat there goes home); else it stays where it
// was let go. The check asks only that
// each place's box overlaps the box of its picture, so a picture lying a
// little beside its place still counts.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr int kCount = 6;
constexpr const char* kWho = "game3 6";
// The picture that belongs on place k.
const std::vector<int> kPictureOf = {4, 0, 2, 1, 5, 3};

class Game3V6 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        places_ = G::numberedChildren(&c, "area", kCount, kWho);
        pictures_ = G::draggableItems(&c, "btn", kCount, kWho, life_, [this](const stage::NodePtr& picture) {
            snapOntoPlace(places_, *picture, pictures_);
        });
    }

    void Restart(Controller& c) override { c.common.ResetBtnPos(pictures_); }

    void Check(Controller& c) override {
        c.ShowCheer(placesOverlapTheirItems(places_, pictures_, kPictureOf, kWho));
    }

private:
    G::HandlerLife life_;
    std::vector<stage::NodePtr> places_, pictures_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V6)

}  // namespace tally::Codes
