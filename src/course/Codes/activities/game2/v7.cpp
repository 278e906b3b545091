// A bar chart to colour: 24 cells `btn0` .. `btn23` in four columns of six
// (cell = column * 6 + row), painted from the palette `btnC0` .. `btnC4`.
// The check counts the painted cells of each column: 3, 2, 5 and 4 are
// wanted. Which colours, and which cells of a column, do not matter; a cell
// painted white (palette 4) counts as unpainted.
#include <array>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/Print_Color.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 6;
constexpr int kWhite = 4;
constexpr std::array<int, kColumns> kCounts = {3, 2, 5, 4};

class Game2V7 : public Variant {
public:
    void InitGame(Controller& c) override {
        // Red, yellow, blue, pink and white; the cells start white.
        chart_.Init("btn", kColumns * kRows, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF}, std::nullopt,
                    &c, 0xFFFFFF);
    }

    void Restart(Controller&) override { chart_.Restart(); }

    void Check(Controller& c) override { c.ShowCheer(countsMatch()); }

private:
    bool countsMatch() const {
        const auto& cells = chart_.Btns();
        for (int column = 0; column < kColumns; ++column) {
            int painted = 0;
            for (int row = 0; row < kRows; ++row) {
                const auto i = static_cast<std::size_t>(column * kRows + row);
                if (i >= cells.size() || !cells[i]) {
                    stage::debuglog::write("game2 7: no cell btn" + std::to_string(i));
                    return false;
                }
                const int index = chart_.PaintedIndex(*cells[i]);
                if (index != -1 && index != kWhite) ++painted;
            }
            if (painted != kCounts[static_cast<std::size_t>(column)]) return false;
        }
        return true;
    }

    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeGame2V7() {
    return std::make_unique<Game2V7>();
}

}  // namespace tally::Codes
