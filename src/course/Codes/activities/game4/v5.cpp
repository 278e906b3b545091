// Four pieces to place freely and a dice beside them. A click on the dice
// `touzi` rolls it: it stops taking the mouse and plays its roll from frame
// 2; a second later it settles on one of its six faces (frames 13 to 18,
// equally likely) and takes clicks again. No check.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/Drag_Free_NoCopy.h"
#include "stage/Stage.h"

namespace tally::Codes {

namespace {

constexpr int kPieces = 4;
constexpr int kFirstFace = 13;
constexpr int kFaces = 6;
constexpr double kRollMs = 1000;

class Game4V5 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.without({StdButton::Check}); }

    void InitGame(Controller& c) override {
        life_.renew();
        dice_ = Vemora::Games::namedChild<stage::Clip>(&c, "touzi", "game4 5");
        if (dice_) {
            dice_->setHandCursor(true);
            dice_->listen(
                stage::events::kClick, [this, &c](stage::Event&) { Roll(c); }, life_);
        }
        pieces_.InitGame(kPieces, "btn", &c);
    }

    void Restart(Controller& c) override {
        pieces_.Restart();
        // A roll cut short by a restart leaves the dice on its resting face,
        // ready for the next roll.
        if (pending_ && c.stage()) {
            c.stage()->cancelTimer(pending_);
            pending_ = 0;
            if (dice_) {
                dice_->showFrame(1);
                c.common.SetMcEnable(dice_.get(), true);
            }
        }
    }

private:
    void Roll(Controller& c) {
        if (pending_) return;
        c.common.SetMcEnable(dice_.get(), false);
        dice_->playFrom(2);
        pending_ = c.startTimer(kRollMs, life_.guard([this, &c] { Settle(c); }));
    }

    void Settle(Controller& c) {
        pending_ = 0;
        if (!dice_ || !c.stage()) return;
        int face = static_cast<int>(c.stage()->random() * kFaces);
        if (face >= kFaces) face = kFaces - 1;
        dice_->showFrame(kFirstFace + face);
        c.common.SetMcEnable(dice_.get(), true);
    }

    Vemora::Games::HandlerLife life_;
    Vemora::Games::Drag_Free_NoCopy pieces_;
    stage::ClipPtr dice_;
    std::uint64_t pending_ = 0;
};

}  // namespace

OWN_VARIANT_MAKER(Game4V5)

}  // namespace tally::Codes
