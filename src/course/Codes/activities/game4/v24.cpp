// A bar chart to colour: forty cells `btn0` .. `btn39` in four columns of
// ten (cell = column * 10 + row), painted from the palette `btnC0` ..
// `btnC4`. Column by column the painted cells must number 8, 7, 10 and 9;
// the colours and which cells of a column are painted do not matter. A cell
// painted in the chart's background colour (palette colour 4) counts as
// unpainted.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 10;
const std::vector<int> kWanted = {8, 7, 10, 9};
constexpr int kBackground = 4;
constexpr std::uint32_t kCream = 0xFEF999;

class Game4V24 : public Variant {
public:
    void InitGame(Controller& c) override {
        // Red, yellow, blue, pink and the cream of the chart itself.
        chart_.Init("btn", kColumns * kRows, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, kCream}, std::nullopt,
                    &c, kCream);
    }

    void Restart(Controller&) override { chart_.Restart(); }

    void Check(Controller& c) override {
        c.ShowCheer(columnsCount(chart_, kRows, kWanted, kBackground, "game4 24"));
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeGame4V24() {
    return std::make_unique<Game4V24>();
}

}  // namespace tally::Codes
