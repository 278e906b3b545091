// A bar chart to colour: 24 cells `btn0` .. `btn23` in four columns of six
// (cell = column * 6 + row), painted from the palette `btnC0` .. `btnC4`.
// The check counts the painted cells of each column: 3, 2, 5 and 4 are
// wanted. Which colours, and which cells of a column, do not matter; a cell
// painted white (palette 4) counts as unpainted.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 6;
constexpr int kWhite = 4;
const std::vector<int> kCounts = {3, 2, 5, 4};

class Game2V7 : public Variant {
public:
    void InitGame(Controller& c) override {
        // Red, yellow, blue, pink and white; the cells start white.
        chart_.Init("btn", kColumns * kRows, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF}, std::nullopt,
                    &c, 0xFFFFFF);
    }

    void Restart(Controller&) override { chart_.Restart(); }

    void Check(Controller& c) override {
        c.ShowCheer(columnsCount(chart_, kRows, kCounts, kWhite, "game2 7"));
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeGame2V7() {
    return std::make_unique<Game2V7>();
}

}  // namespace tally::Codes
