// Seven pieces, each with a place of its own. Piece i shows picture i + 2
// and comes to the top when pressed. Let go, it is tried against the places
// in order: the first place whose box holds it takes it only if it is the
// piece's own place (the piece snaps there); on any other place it goes
// home, so only a right piece stays in a box. The check wants every place
// to hold its own piece.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 27";
constexpr int kCount = 7;

class Game1V27 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        pieces_ = G::draggableItems(&c, "btn", kCount, kWho, life_,
                                    life_.guard([this](const stage::NodePtr& piece) { drop(*piece); }), true);
        for (int i = 0; i < kCount; ++i) {
            const stage::NodePtr& piece = pieces_[static_cast<std::size_t>(i)];
            if (!piece) continue;
            piece->fields().set("index", i);
            if (auto* clip = dynamic_cast<stage::Clip*>(piece.get())) clip->showFrame(i + 2);
        }
        places_ = G::numberedChildren(&c, "area", kCount, kWho);
    }

    void Restart(Controller& c) override {
        stage::debuglog::write("restart");
        c.common.ResetBtnPos(pieces_);
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    void drop(stage::Node& piece) {
        const int own = piece.fields().get<int>("index", -1);
        stage::Node* place = G::placeHolding(places_, piece);
        if (!place) return;
        if (own >= 0 && own < kCount && place == places_[static_cast<std::size_t>(own)].get())
            piece.setPosition(place->x(), place->y());
        else
            G::sendHome(piece);
    }

    bool verdict() const {
        for (int i = 0; i < kCount; ++i) {
            const stage::NodePtr& place = places_[static_cast<std::size_t>(i)];
            const stage::NodePtr& piece = pieces_[static_cast<std::size_t>(i)];
            if (!place || !piece || !G::boxHoldsPositionOf(*place, *piece)) {
                stage::debuglog::write("wrong");
                return false;
            }
        }
        stage::debuglog::write("cheer");
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> pieces_, places_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V27)

}  // namespace tally::Codes
