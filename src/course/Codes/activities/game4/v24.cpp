// A bar chart to colour: forty cells `btn0` .. `btn39` in four columns of
// ten (cell = column * 10 + row), painted from the palette `btnC0` ..
// `btnC4`. Column by column the painted cells must number 8, 7, 10 and 9;
// the colours and which cells of a column are painted do not matter. A cell
// painted in the chart's background colour (palette colour 4) counts as
// unpainted.
#include <array>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/Print_Color.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 10;
constexpr std::array<int, kColumns> kWanted = {8, 7, 10, 9};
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
        for (int column = 0; column < kColumns; ++column) {
            int painted = 0;
            for (int row = 0; row < kRows; ++row) {
                const auto& cell = chart_.Btns()[static_cast<size_t>(column * kRows + row)];
                if (!cell) {
                    stage::debuglog::write("game4 24: cell " + std::to_string(column * kRows + row) +
                                           " is missing");
                    c.ShowCheer(false);
                    return;
                }
                const int index = chart_.PaintedIndex(*cell);
                if (index != -1 && index != kBackground) ++painted;
            }
            if (painted != kWanted[static_cast<size_t>(column)]) {
                c.ShowCheer(false);
                return;
            }
        }
        c.ShowCheer(true);
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeGame4V24() {
    return std::make_unique<Game4V24>();
}

}  // namespace tally::Codes
