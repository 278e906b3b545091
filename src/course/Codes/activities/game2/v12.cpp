// Four clocks `c0` .. `c3` to set to half past: each clock clip turns its
// hands (`btn0` hour, `btn1` minute) while they are pressed. An hour hand
// let go close to its time snaps onto its true angle at half past (hour ×
// 30 + 15 degrees from twelve, halfway to the next number); the check wants
// every hour hand within its range and every minute hand on the six.
#include <array>

#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

constexpr const char* kWho = "game2 12";
constexpr int kClocks = 4;
// A minute hand passes when it points at the six: rotation 172 .. 180 or
// -180 .. -172.
constexpr double kMinuteOnSix = 172;

struct HourTarget {
    double rotation;
    double snapFrom, snapTo;    // the window, bounds included, in which a released hand snaps
    double checkFrom, checkTo;  // the rotations, bounds included, that the check accepts
};

// Half past three, nine, eight and two.
constexpr std::array<HourTarget, kClocks> kTargets = {{
    {105, 92, 111, 96, 112},
    {-75, -80, -56, -76, -60},
    {-105, -112, -88, -108, -92},
    {75, 63, 87, 67, 83},
}};

class Game2V12 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        for (int k = 0; k < kClocks; ++k) {
            ClockHands& h = hands_[static_cast<std::size_t>(k)];
            h = clockHands(c.childPtr("c" + std::to_string(k)), kWho);
            const HourTarget target = kTargets[static_cast<std::size_t>(k)];
            snapOnRelease(h.hour, life_, target.snapFrom, target.snapTo, target.rotation);
        }
    }

    void Restart(Controller&) override {
        for (const ClockHands& h : hands_) h.reset();
    }

    void Check(Controller& c) override { c.ShowCheer(allSet()); }

private:
    bool allSet() const {
        for (int k = 0; k < kClocks; ++k) {
            const ClockHands& h = hands_[static_cast<std::size_t>(k)];
            if (!h.hour || !h.minute) {
                stage::debuglog::write(std::string(kWho) + ": clock c" + std::to_string(k) + " has no hands");
                return false;
            }
            const HourTarget& target = kTargets[static_cast<std::size_t>(k)];
            const double hour = h.hour->rotation();
            if (hour < target.checkFrom || hour > target.checkTo) return false;
            const double minute = h.minute->rotation();
            if (minute > -kMinuteOnSix && minute < kMinuteOnSix) return false;
        }
        return true;
    }

    Vemora::Games::HandlerLife life_;
    std::array<ClockHands, kClocks> hands_;
};

}  // namespace

OWN_VARIANT_MAKER(Game2V12)

}  // namespace tally::Codes
