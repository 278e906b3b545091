// Four of five pictures onto places: pictures `btn0` .. `btn4` are dragged
// and snap onto the first place `area0` .. `area3` that holds their
// position; the picture that sat there goes home. The check looks at every
// place: each must overlap its picture (3, 4, 2 and 1) and must not overlap
// picture 0, the one that belongs nowhere.
#include <array>

#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game2 25";
constexpr int kPictures = 5;
constexpr int kPlaces = 4;
// The picture that belongs on each place.
constexpr std::array<int, kPlaces> kAnswers = {3, 4, 2, 1};
constexpr int kNowhere = 0;

class Game2V25 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        places_ = G::numberedChildren(&c, "area", kPlaces, kWho);
        pictures_ = G::draggableItems(
            &c, "btn", kPictures, kWho, life_,
            life_.guard([this](const stage::NodePtr& p) { snapOntoPlace(places_, *p, pictures_); }));
    }

    void Restart(Controller& c) override { c.common.ResetBtnPos(pictures_); }

    void Check(Controller& c) override { c.ShowCheer(placesHold()); }

private:
    bool placesHold() const {
        const auto& nowhere = pictures_[kNowhere];
        for (int k = 0; k < kPlaces; ++k) {
            const auto& place = places_[static_cast<std::size_t>(k)];
            const auto& picture = pictures_[static_cast<std::size_t>(kAnswers[static_cast<std::size_t>(k)])];
            if (!place || !picture || !nowhere) {
                stage::debuglog::write(std::string(kWho) + ": place area" + std::to_string(k) +
                                       " or its pictures missing");
                return false;
            }
            if (!place->overlaps(*picture)) return false;
            if (place->overlaps(*nowhere)) return false;
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> places_, pictures_;
};

}  // namespace

OWN_VARIANT_MAKER(Game2V25)

}  // namespace tally::Codes
