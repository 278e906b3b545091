/*
 * Keeps one button of a group on the jump frame by resetting the others at each click. The
 * selection is stored nowhere but in the clips' frames, which the check then reads back, so
 * anything else that changes a frame changes the answer.
 */
#include "Vemora/Games/Click_RadioBtn.h"

#include <algorithm>

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

void Click_RadioBtn::Init(int btnCount, const std::string& name, int defaultFrame, int jumpFrame,
                          std::optional<std::vector<int>> answers, std::vector<std::vector<int>> groupList,
                          stage::Node* container) {
    life_.renew();
    btnName = name;
    btnDefaultFrame = defaultFrame;
    btnJumpFrame = jumpFrame;
    ans = std::move(answers);
    groups = std::move(groupList);
    btns = numberedChildren<stage::Clip>(container, btnName, btnCount, "Click_RadioBtn");
    onClickEach(btns, life_, [this](stage::Clip& btn) { Select(btn); });
    Restart();
}

void Click_RadioBtn::Restart() {
    Common::getInstance().SetMcsFrame(btns, btnDefaultFrame);
}

void Click_RadioBtn::Select(stage::Clip& btn) {
    std::optional<int> index = indexBehind(btn.name(), btnName);
    if (!index) return;
    const int i = *index;
    stage::debuglog::write(std::to_string(i));
    auto group = std::find_if(groups.begin(), groups.end(), [i](const std::vector<int>& g) {
        return std::find(g.begin(), g.end(), i) != g.end();
    });
    // A button outside all groups keeps its frame.
    if (group == groups.end()) return;
    // With group {0, 1, 2} and frames 1 and 2, a click on button 1 shows frame 2 there and frame 1
    // on buttons 0 and 2. Clicking the selected button again leaves it selected.
    for (int j : *group) {
        if (j < 0 || j >= static_cast<int>(btns.size()) || !btns[static_cast<std::size_t>(j)]) {
            stage::debuglog::write("Click_RadioBtn: group names no button " + std::to_string(j));
            continue;
        }
        btns[static_cast<std::size_t>(j)]->showFrame(j == i ? btnJumpFrame : btnDefaultFrame);
    }
}

bool Click_RadioBtn::Check() const {
    if (ans && !framesMatch(btns, *ans, "Click_RadioBtn")) return false;
    stage::debuglog::write("cheer");
    return true;
}

}  // namespace tally::Vemora::Games
