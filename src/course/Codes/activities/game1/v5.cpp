// Half hours: time cards onto the slots under two clock pictures, then two
// clocks to set. A card dropped on a slot writes its time there and goes
// home. The hour hand of `c0` snaps to half past one (45 degrees, halfway
// from the one to the two) when let go from 35 to 65, that of `c1` to half
// past six (-165) when let go from -180 to -150; minute hands never snap. The check wants
// "9:30" and "12:30" on the slots, then each hour hand within 5 degrees of
// its place and each minute hand within 5 degrees of six o'clock.
#include <sstream>

#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game1 5";
const std::vector<std::string> kCardTimes = {"9:30", "8:30", "12:30", "4:30"};
const std::vector<std::string> kSlotTimes = {"9:30", "12:30"};

// A hand's rotation for the debug log, -180..180.
std::string degrees(const stage::NodePtr& hand) {
    if (!hand) return "none";
    std::ostringstream out;
    out << hand->rotation();
    return out.str();
}

bool within(const stage::NodePtr& hand, double low, double high) {
    return hand && hand->rotation() >= low && hand->rotation() <= high;
}

// Near six o'clock: at 175 degrees or more, or -175 or less.
bool atSix(const stage::NodePtr& hand) {
    return hand && !(hand->rotation() > -175 && hand->rotation() < 175);
}

class Game1V5 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        cards_ = G::draggableItems(
            &c, "btn", static_cast<int>(kCardTimes.size()), kWho, life_,
            life_.guard([this](const stage::NodePtr& card) { writeOntoPlace(slots_, *card); }));
        for (std::size_t i = 0; i < cards_.size(); ++i)
            if (cards_[i]) G::setTextOf(*cards_[i], kCardTimes[i]);
        slots_ = G::numberedChildren(&c, "area", static_cast<int>(kSlotTimes.size()), kWho);
        for (int k = 0; k < 2; ++k)
            clocks_[k] = clockHands(G::namedChild(&c, "c" + std::to_string(k), kWho), kWho);
        snapOnRelease(clocks_[0].hour, life_, 35, 65, 45);
        snapOnRelease(clocks_[1].hour, life_, -180, -150, -165);
        Restart(c);
    }

    void Restart(Controller& c) override {
        for (const auto& slot : slots_)
            if (slot) G::setTextOf(*slot, "");
        c.common.ResetBtnPos(cards_);
        for (const ClockHands& h : clocks_) h.reset();
    }

    void Check(Controller& c) override { c.ShowCheer(verdict()); }

private:
    bool verdict() const {
        for (std::size_t i = 0; i < kSlotTimes.size(); ++i)
            if (!slots_[i] || G::textOf(*slots_[i]) != kSlotTimes[i]) return false;
        const char* tags[2][2] = {{"c01 ", "c02 "}, {"c11 ", "c12 "}};
        for (int k = 0; k < 2; ++k) {
            stage::debuglog::write(tags[k][0] + degrees(clocks_[k].hour));
            stage::debuglog::write(tags[k][1] + degrees(clocks_[k].minute));
        }
        return within(clocks_[0].hour, 45, 55) && atSix(clocks_[0].minute) &&
               within(clocks_[1].hour, -165, -155) && atSix(clocks_[1].minute);
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> cards_, slots_;
    ClockHands clocks_[2];
};

}  // namespace

OWN_VARIANT_MAKER(Game1V5)

}  // namespace tally::Codes
