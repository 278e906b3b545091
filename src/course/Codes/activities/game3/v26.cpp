// A bar chart of three columns of six cells `btn0` .. `btn17` (cell =
// column * 6 + row, row 0 at the bottom), painted from the palette `btnC0`
// .. `btnC3` (yellow, blue, green, white), and three number tiles `btnA0` ..
// `btnA2` (4, 5, 6) for the slots `area0` .. `area2` under the columns.
// Column k takes colour k only, in a bar of 6, 4 and 5 cells from the bottom
// with no gap; a cell painted white counts as unpainted. Then the slots must hold each column's count: 6,
// 4, 5.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 26";
constexpr int kColumns = 3;
constexpr int kRows = 6;
constexpr int kWhite = 3;  // the palette's white: painting a cell white unpaints it
constexpr int kCounts[kColumns] = {6, 4, 5};

class Game3V26 : public Variant {
public:
    void InitGame(Controller& c) override {
        chart_.Init("btn", kColumns * kRows, {0xFFCC00, 0x0099FF, 0x66FF00, 0xFFFFFF},
                    std::vector<int>(kColumns * kRows, -1), &c);
        tiles_.Init("btnA", "area", {4, 5, 6}, {6, 4, 5}, &c, false);
    }

    void Restart(Controller&) override {
        chart_.Restart();
        tiles_.Restart();
    }

    void Check(Controller& c) override { c.ShowCheer(chartRight() && tiles_.Check()); }

private:
    bool chartRight() const {
        const auto columns = chartColumns(chart_, kColumns, kRows, kWho);
        if (!columns) return false;
        for (int column = 0; column < kColumns; ++column) {
            const auto& cells = (*columns)[static_cast<size_t>(column)];
            for (int painted : cells)
                if (painted != -1 && painted != kWhite && painted != column) return false;
            if (barHeight(cells, kWhite) != kCounts[column]) return false;
        }
        return true;
    }

    G::Print_Color chart_;
    G::Drag_FillNum tiles_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V26)

}  // namespace tally::Codes
