// Second exploration with two pages: a scrolling palette of number cards and
// pictures to drag out (`Drag_Free_Copy_Tanmi3`), and a colouring grid on
// the second page `mc1` (70 cells `btn0..btn69` and six colours
// `btnC0..btnC5` inside it, free colouring). The tabs `btnA0` and `btnA1`
// show the first page `mc0` or the grid.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi3.h"
#include "Vemora/Games/Print_Color.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr int kCells = 70;

class Tanmi2_11 : public Variant {
public:
    void InitGame(Controller& c) override {
        std::vector<int> limits(28, 2);
        std::fill(limits.begin(), limits.begin() + 8, 1);
        // Copies about as wide as a column of things, so that a card laid
        // under a column hides neither the things nor the grid's cells.
        copies_.InitGame(28, "btn", limits, &c, {1.4, 1.5}, 15, countingTexts(1, 10), true);

        pages_[0] = c.childPtr("mc0");
        pages_[1] = c.childPtr("mc1");
        if (pages_[1])
            colouring_.Init("btn", kCells, {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0x66FF00, 0xFFFFFF},
                            std::nullopt, pages_[1].get(), 0xFFFFFF);
        life_.renew();
        G::onClickEach(G::numberedChildren<stage::Clip>(&c, "btnA", 2, "tanmi2 11"), life_,
                       [this](stage::Clip& tab) {
                           if (auto k = G::indexBehind(tab.name(), "btnA")) showPage(*k);
                       });
        Restart(c);
    }

    void Restart(Controller&) override {
        colouring_.Restart();
        showPage(0);
        copies_.Restart();
    }

private:
    void showPage(int page) {
        G::showIf(pages_[0], page == 0);
        G::showIf(pages_[1], page == 1);
    }

    G::Drag_Free_Copy_Tanmi3 copies_;
    G::Print_Color colouring_;
    G::HandlerLife life_;
    stage::NodePtr pages_[2];
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi2_11)

}  // namespace tally::Codes
