// Five pictures onto the places around a clock. A picture let go with its
// position inside a place snaps onto the first such place (the picture that
// sat there goes home); elsewhere it stays where it was let go. The check asks whether each place's picture
// overlaps it, so a picture left close to its place passes too.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Common.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "baobao 5";
// Place i holds picture kAnswers[i].
const std::vector<int> kAnswers = {3, 1, 2, 0, 4};

class Baobao5 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        const int count = static_cast<int>(kAnswers.size());
        items_ = G::draggableItems(&c, "btn", count, kWho, life_, [this](const stage::NodePtr& item) {
            snapOntoPlace(places_, *item, items_);
        });
        places_ = G::numberedChildren(&c, "area", count, kWho);
    }

    void Restart(Controller&) override { Vemora::Common::getInstance().ResetBtnPos(items_); }

    void Check(Controller& c) override {
        if (!placesOverlapTheirItems(places_, items_, kAnswers, kWho)) {
            c.ShowCheer(false);
            return;
        }
        stage::debuglog::write("cheer");
        c.ShowCheer(true);
    }

private:
    G::HandlerLife life_;
    std::vector<stage::NodePtr> items_, places_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao5)

}  // namespace tally::Codes
