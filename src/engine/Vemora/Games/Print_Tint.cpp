/*
 * Paints areas with a flat tint and keeps the matching colour index beside it. ChooseColor sets
 * the current tint and index together, and a click on an area applies the tint and stores the
 * index in the field `ans`. PaintedIndex reads that field, so answers are judged by index and not
 * by the tint on the clip.
 */
#include "Vemora/Games/Print_Tint.h"

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

void Print_Tint::Init(const std::string& btnName, int areaCount, std::vector<std::uint32_t> colorList,
                      std::optional<std::vector<int>> answers, stage::Node* container, std::uint32_t tint) {
    life_.renew();
    colors = std::move(colorList);
    defaultColor = tint;
    // Without answers the list is sized by areaCount, and a negative count is raised to 0 before
    // the cast, which would otherwise turn it into a huge size.
    ans = answers ? std::move(*answers)
                  : std::vector<int>(static_cast<std::size_t>(std::max(areaCount, 0)), unpainted_);
    btns = numberedChildren<stage::Clip>(container, btnName, areaCount, "Print_Color");
    onClickEach(btns, life_, [this](stage::Clip& area) {
        Common::getInstance().SetColor(&area, currentColor);
        area.fields().set("ans", crtColorIndex);
    });
    // The palette is sized by `colors`, so that list must be set before this line.
    btnColorArray =
        numberedChildren<stage::Clip>(container, "btnC", static_cast<int>(colors.size()), "Print_Color");
    onClickEach(btnColorArray, life_, [this](stage::Clip& btn) {
        if (auto i = indexBehind(btn.name(), "btnC")) ChooseColor(*i);
    });
    Restart();
}

void Print_Tint::Restart() {
    Common& common = Common::getInstance();
    for (const auto& area : btns) {
        if (!area) continue;
        common.SetColor(area.get(), defaultColor);
        area->fields().set("ans", unpainted_);
    }
    // Choosing by call and not by click also puts the palette buttons on their frames: the chosen
    // one on 2, the others on 1.
    ChooseColor(0);
}

void Print_Tint::ChooseColor(int index) {
    // An index out of range leaves the earlier choice as it was; with three colours, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        stage::debuglog::write("Print_Color: no colour " + std::to_string(index));
        return;
    }
    crtColorIndex = index;
    currentColor = colors[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < btnColorArray.size(); ++k)
        if (btnColorArray[k]) btnColorArray[k]->showFrame(static_cast<int>(k) == index ? 2 : 1);
}

int Print_Tint::PaintedIndex(const stage::Node& area) const {
    return area.fields().get<int>("ans", unpainted_);
}

void Print_Tint::LogMismatch(std::size_t i) const {
    std::string expected = i < ans.size() ? std::to_string(ans[i]) : std::string("none");
    std::string painted = btns[i] ? std::to_string(PaintedIndex(*btns[i])) : std::string("no area");
    stage::debuglog::write(expected + " " + painted);
}

}  // namespace tally::Vemora::Games
