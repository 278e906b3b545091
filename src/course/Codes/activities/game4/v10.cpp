// A drawing board without a check; its restart writes "restart" to the
// debug log, then erases the strokes and sets the pen back to black.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DrawingBoard.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

class Game4V10 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.without({StdButton::Check}); }
    void InitGame(Controller& c) override { board_.InitDrawWithTools(&c); }
    void Restart(Controller&) override {
        stage::debuglog::write("restart");
        board_.Restart();
    }

private:
    Vemora::Games::DrawingBoard board_;
};

}  // namespace

OWN_VARIANT_MAKER(Game4V10)

}  // namespace tally::Codes
