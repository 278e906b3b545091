// First exploration: a bar chart of four columns of ten cells
// (`btn0` .. `btn39`, cell = column * 10 + row) painted from the palette
// `btnC0` .. `btnC4`. The check counts the painted cells of each column; a
// cell painted white counts as unpainted. Which cells and which colours do
// not matter, only the counts 7, 6, 4 and 5.
#include <array>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/Print_Color.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 10;
constexpr int kWhite = 4;  // palette index of white
constexpr std::array<int, kColumns> kCounts = {7, 6, 4, 5};

class Tanmi1_11 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.with({StdButton::Check}); }

    void InitGame(Controller& c) override {
        chart_.Init("btn", kColumns * kRows, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF}, std::nullopt,
                    &c, 0xFFFFFF);
    }

    void Restart(Controller&) override { chart_.Restart(); }

    void Check(Controller& c) override {
        const auto& cells = chart_.Btns();
        bool right = true;
        for (int column = 0; column < kColumns; ++column) {
            int painted = 0;
            for (int row = 0; row < kRows; ++row) {
                const auto i = static_cast<std::size_t>(column * kRows + row);
                if (i >= cells.size() || !cells[i]) {
                    stage::debuglog::write("tanmi1 11: no cell btn" + std::to_string(i));
                    right = false;
                    continue;
                }
                const int index = chart_.PaintedIndex(*cells[i]);
                if (index != -1 && index != kWhite) ++painted;
            }
            if (painted != kCounts[static_cast<std::size_t>(column)]) right = false;
        }
        c.ShowCheer(right);
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeTanmi1_11() {
    return std::make_unique<Tanmi1_11>();
}

}  // namespace tally::Codes
