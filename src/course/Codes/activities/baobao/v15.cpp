// A bar chart of four columns of ten cells (cell c * 10 + r is row r of
// column c), painted from a palette of six colours. A column counts its
// painted cells, leaving out the ones painted in the last palette colour,
// which is the chart's own background; the counts must be 6, 5, 7 and 8.
// Which cells are painted, and in which colours, does not matter.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

namespace {

constexpr int kRows = 10;
const std::vector<int> kCounts = {6, 5, 7, 8};
const std::vector<std::uint32_t> kColours = {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0x66FF00, 0xFEF999};
constexpr int kBackground = 5;  // the palette index of the background colour

class Baobao15 : public Variant {
public:
    void InitGame(Controller& c) override {
        chart_.Init("btn", kRows * static_cast<int>(kCounts.size()), kColours, std::nullopt, &c,
                    kColours[kBackground]);
    }
    void Restart(Controller&) override { chart_.Restart(); }
    void Check(Controller& c) override {
        c.ShowCheer(columnsCount(chart_, kRows, kCounts, kBackground, "baobao 15"));
    }

private:
    Vemora::Games::Print_Color chart_;
};

}  // namespace

std::unique_ptr<Variant> makeBaobao15() {
    return std::make_unique<Baobao15>();
}

}  // namespace tally::Codes
