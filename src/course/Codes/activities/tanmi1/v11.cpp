// First exploration: a bar chart of four columns of ten cells
// (`btn0` .. `btn39`, cell = column * 10 + row) painted from the palette
// `btnC0` .. `btnC4`. The check counts the painted cells of each column; a
// cell painted white counts as unpainted. Which cells and which colours do
// not matter, only the counts 7, 6, 4 and 5.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 10;
constexpr int kWhite = 4;  // palette index of white
const std::vector<int> kCounts = {7, 6, 4, 5};

class Tanmi1_11 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.with({StdButton::Check}); }

    void InitGame(Controller& c) override {
        chart_.Init("btn", kColumns * kRows, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF}, std::nullopt,
                    &c, 0xFFFFFF);
    }

    void Restart(Controller&) override { chart_.Restart(); }

    void Check(Controller& c) override {
        c.ShowCheer(columnsCount(chart_, kRows, kCounts, kWhite, "tanmi1 11"));
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeTanmi1_11() {
    return std::make_unique<Tanmi1_11>();
}

}  // namespace tally::Codes
