/*
 * Turns a click on an area into the frame of the chosen colour. The frame on the clip is the only
 * record of the paint, so Check reads the frames back and compares them with the answer list.
 */
#include "Vemora/Games/Print_Jump.h"

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

void Print_Jump::InitGame(const std::string& btnName, int areaCount, int colorCount,
                          std::optional<std::vector<int>> answers, stage::Node* container) {
    life_.renew();
    ans = std::move(answers);
    btns = numberedChildren<stage::Clip>(container, btnName, areaCount, "Print_Jump");
    btnColors = numberedChildren<stage::Clip>(container, "color", colorCount, "Print_Jump");
    // With colour 0 chosen a click shows frame 2, with colour 3 frame 5.
    onClickEach(btns, life_, [this](stage::Clip& area) { area.showFrame(crtColor + 2); });
    onClickEach(btnColors, life_, [this](stage::Clip& btn) {
        if (auto i = indexBehind(btn.name(), "color")) ChooseColor(*i);
    });
    Restart();
}

void Print_Jump::Restart() {
    ChooseColor(0);
    Common::getInstance().SetMcsFrame(btns, 1);
}

void Print_Jump::ChooseColor(int index) {
    crtColor = index;
    for (std::size_t k = 0; k < btnColors.size(); ++k)
        if (btnColors[k]) btnColors[k]->showFrame(static_cast<int>(k) == index ? 2 : 1);
}

bool Print_Jump::Check() const {
    if (!ans) {
        stage::debuglog::write("Print_Jump: no answers to check");
        return false;
    }
    // A missing area reads as frame 0, and an area without a listed answer fails the check;
    // answers beyond the last area are not looked at.
    for (std::size_t i = 0; i < btns.size(); ++i)
        if (i >= ans->size() || frameOf(btns[i]) != (*ans)[i]) return false;
    return true;
}

}  // namespace tally::Vemora::Games
