// A drawing board without a check whose restart only erases the strokes:
// the chosen colour, the pen and its size stay as they are.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DrawingBoard.h"

namespace tally::Codes {

namespace {

class Game4V22 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.without({StdButton::Check}); }
    void InitGame(Controller& c) override { board_.InitDrawWithTools(&c); }
    void Restart(Controller&) override { board_.ClearBoard(); }

private:
    Vemora::Games::DrawingBoard board_;
};

}  // namespace

std::unique_ptr<Variant> makeGame4V22() {
    return std::make_unique<Game4V22>();
}

}  // namespace tally::Codes
