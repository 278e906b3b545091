// Stamp and strike: card i shows picture i + 1; a card dropped on a stamp
// field `areaF0..3` makes the field show the card's picture, and the card
// goes home. The striker `btnR` dropped on a mark `area0..5` strikes it
// (frame 1; frame 2 is the mark unstruck) and goes home. The check wants
// marks 1 and 5 struck and the others not, then the fields showing the
// pictures of cards 0, 2, 3 and 4.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 19";
constexpr int kCards = 6;
const std::vector<int> kMarkFrames = {2, 1, 2, 2, 2, 1};
const std::vector<int> kFieldFrames = {1, 3, 4, 5};

stage::ClipPtr asClip(const stage::NodePtr& node) {
    return std::dynamic_pointer_cast<stage::Clip>(node);
}

std::vector<stage::NodePtr> asNodes(const std::vector<stage::ClipPtr>& clips) {
    return {clips.begin(), clips.end()};
}

class Game1V19 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        cards_ = G::draggableItems(&c, "btn", kCards, kWho, life_,
                                   life_.guard([this](const stage::NodePtr& card) { stamp(*card); }));
        for (std::size_t i = 0; i < cards_.size(); ++i)
            if (auto card = asClip(cards_[i])) card->showFrame(static_cast<int>(i) + 1);
        fields_ = G::numberedChildren<stage::Clip>(&c, "areaF", static_cast<int>(kFieldFrames.size()), kWho);
        marks_ = G::numberedChildren<stage::Clip>(&c, "area", static_cast<int>(kMarkFrames.size()), kWho);
        striker_.clear();
        if (auto striker = G::namedChild(&c, "btnR", kWho)) {
            G::storeHome(*striker);
            std::weak_ptr<stage::Node> weak = striker;
            striker->setHandCursor(true);
            striker->listen(stage::events::kPointerDown, life_.guard([this, weak](stage::Event&) {
                if (auto held = weak.lock())
                    G::dragUntilRelease(held, false, life_.guard([this, weak] {
                        if (auto released = weak.lock()) strike(*released);
                    }));
            }));
            striker_.push_back(striker);
        }
        Restart(c);
    }

    void Restart(Controller& c) override {
        c.common.ResetBtnPos(cards_);
        c.common.ResetBtnPos(striker_);
        for (const auto& field : fields_)
            if (field) field->showFrame(field->frameCount());
        for (const auto& mark : marks_)
            if (mark) mark->showFrame(2);
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    void stamp(stage::Node& card) {
        auto* face = dynamic_cast<stage::Clip*>(&card);
        auto* field = dynamic_cast<stage::Clip*>(G::placeHolding(asNodes(fields_), card));
        if (field && face) field->showFrame(face->frame());
        G::sendHome(card);
    }

    void strike(stage::Node& striker) {
        if (auto* mark = dynamic_cast<stage::Clip*>(G::placeHolding(asNodes(marks_), striker)))
            mark->showFrame(1);
        G::sendHome(striker);
    }

    bool verdict() const {
        if (!G::framesMatch(marks_, kMarkFrames, kWho)) return false;
        if (!G::framesMatch(fields_, kFieldFrames, kWho)) return false;
        stage::debuglog::write("cheer");
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> cards_, striker_;
    std::vector<stage::ClipPtr> fields_, marks_;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V19)

}  // namespace tally::Codes
