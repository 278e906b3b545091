// Five pieces onto five places that can be moved too. A piece stays where
// it is let go and comes to the top; a place stays where it is let go. The
// check judges what lies together when it is pressed: each piece and the
// place of its own index lie together (the position of one within the box of
// the other), whichever of the two was dragged onto the other.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 13";
constexpr int kCount = 5;

bool together(const stage::Node& a, const stage::Node& b) {
    return G::boxHoldsPositionOf(a, b) || G::boxHoldsPositionOf(b, a);
}

class Game1V13 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        auto raise = [&c](const stage::NodePtr& item) { c.common.SetTop(item.get()); };
        pieces_ = G::draggableItems(&c, "btn", kCount, kWho, life_, life_.guard(raise));
        places_ = G::draggableItems(&c, "area", kCount, kWho, life_, [](const stage::NodePtr&) {});
    }

    void Restart(Controller& c) override {
        c.common.ResetBtnPos(pieces_);
        c.common.ResetBtnPos(places_);
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    bool verdict() const {
        for (int i = 0; i < kCount; ++i) {
            const stage::NodePtr& piece = pieces_[static_cast<std::size_t>(i)];
            const stage::NodePtr& place = places_[static_cast<std::size_t>(i)];
            if (!piece || !place || !together(*piece, *place)) {
                stage::debuglog::write(std::string(kWho) + ": btn" + std::to_string(i) + " is not on area" +
                                       std::to_string(i));
                return false;
            }
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> pieces_, places_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V13)

}  // namespace tally::Codes
