// Five pieces onto five places that can be moved too. A piece stays where
// it is let go and comes to the top; a place stays where it is let go. The
// check asks, for each piece, what it was last dropped on: the clip holding
// the element under the pointer at that release must be the place of the
// piece's own index. A piece not dropped since the last restart fails, so
// a check on the untouched board fails rather than cheering.
#include <map>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 13";
constexpr int kCount = 5;

class Game1V13 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        pieces_ = G::draggableItems(&c, "btn", kCount, kWho, life_,
                                    life_.guard([this, &c](const stage::NodePtr& piece) { drop(c, piece); }));
        places_ = G::draggableItems(&c, "area", kCount, kWho, life_, [](const stage::NodePtr&) {});
    }

    void Restart(Controller& c) override {
        droppedOn_.clear();
        c.common.ResetBtnPos(pieces_);
        c.common.ResetBtnPos(places_);
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    void drop(Controller& c, const stage::NodePtr& piece) {
        stage::NodePtr target = piece->stage() ? piece->stage()->dropTarget() : nullptr;
        stage::Node* holder = target ? target->parent() : nullptr;
        droppedOn_[piece.get()] = holder ? holder->name() : std::string();
        c.common.SetTop(piece.get());
    }

    bool verdict() const {
        for (int i = 0; i < kCount; ++i) {
            const stage::NodePtr& piece = pieces_[static_cast<std::size_t>(i)];
            const std::string place = "area" + std::to_string(i);
            auto found = piece ? droppedOn_.find(piece.get()) : droppedOn_.end();
            if (found == droppedOn_.end()) {
                stage::debuglog::write(std::string(kWho) + ": btn" + std::to_string(i) + " not placed");
                return false;
            }
            if (found->second != place) {
                stage::debuglog::write("wrong " + found->second + " " + place);
                return false;
            }
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> pieces_, places_;
    // The name of the clip each piece was last dropped into ("" for none).
    std::map<const stage::Node*, std::string> droppedOn_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V13)

}  // namespace tally::Codes
