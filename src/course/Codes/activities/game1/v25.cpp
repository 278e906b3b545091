// The clock face: number cards 1 to 12 onto the four gaps of the face, and
// two pins (the hands) coloured from the colour buttons `color0..3`. A card
// dropped on a gap writes its number there and goes home, so one card may
// fill several gaps. A click on a pin paints it in the chosen colour (frame
// c + 2). The check wants 2, 4, 8 and 11 in the gaps, then `pin0` in
// colour 0 and `pin1` in colour 2.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 25";
constexpr int kCards = 12;
constexpr int kColours = 4;
const std::vector<int> kGapNumbers = {2, 4, 8, 11};
const std::vector<int> kPinFrames = {2, 4};

class Game1V25 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        cards_ = G::draggableItems(
            &c, "btn", kCards, kWho, life_,
            life_.guard([this](const stage::NodePtr& card) { writeOntoPlace(gaps_, *card); }));
        for (int i = 0; i < kCards; ++i)
            if (auto& card = cards_[static_cast<std::size_t>(i)]) G::setTextOf(*card, std::to_string(i + 1));
        gaps_ = G::numberedChildren(&c, "area", static_cast<int>(kGapNumbers.size()), kWho);
        pins_ = G::numberedChildren<stage::Clip>(&c, "pin", static_cast<int>(kPinFrames.size()), kWho);
        colours_ = G::numberedChildren<stage::Clip>(&c, "color", kColours, kWho);
        G::onClickEach(pins_, life_, [this](stage::Clip& pin) { pin.showFrame(colour_ + 2); });
        G::onClickEach(colours_, life_, [this](stage::Clip& button) {
            if (auto k = G::indexBehind(button.name(), "color")) choose(*k);
        });
        Restart(c);
    }

    void Restart(Controller& c) override {
        for (const auto& gap : gaps_)
            if (gap) G::setTextOf(*gap, "");
        c.common.ResetBtnPos(cards_);
        for (const auto& pin : pins_)
            if (pin) pin->showFrame(1);
        choose(0);
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    void choose(int colour) {
        colour_ = colour;
        for (int i = 0; i < kColours; ++i)
            if (auto& button = colours_[static_cast<std::size_t>(i)]) button->showFrame(i == colour ? 2 : 1);
    }

    bool verdict() const {
        for (std::size_t i = 0; i < kGapNumbers.size(); ++i)
            if (!gaps_[i] || numberIn(G::textOf(*gaps_[i])) != kGapNumbers[i]) return false;
        if (!G::framesMatch(pins_, kPinFrames, kWho)) return false;
        stage::debuglog::write("cheer");
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> cards_, gaps_;
    std::vector<stage::ClipPtr> pins_, colours_;
    int colour_ = 0;
};

}  // namespace

OWN_VARIANT_MAKER(Game1V25)

}  // namespace tally::Codes
