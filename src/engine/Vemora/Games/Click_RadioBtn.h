// Buttons in groups, one selected button per group; the check compares the
// buttons' frames with a list of expected frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Click_RadioBtn {
public:
    Click_RadioBtn() = default;
    Click_RadioBtn(const Click_RadioBtn&) = delete;
    Click_RadioBtn& operator=(const Click_RadioBtn&) = delete;

    // Collects `btnName + 0` ... of the container, attaches the click
    // reaction to each, then restarts. `answers` is none for an activity that
    // never checks. A button belongs to the first group that names it.
    void Init(int btnCount, const std::string& btnName, int defaultFrame, int jumpFrame,
              std::optional<std::vector<int>> answers, std::vector<std::vector<int>> groupList,
              stage::Node* container);
    // Every button to the default frame, stopped.
    void Restart();
    // Button i shows entry i of `ans` for every entry; "cheer" in the debug
    // log when it does. No answers demand nothing.
    bool Check() const;

    std::vector<stage::ClipPtr> btns;
    std::string btnName;
    std::optional<std::vector<int>> ans;
    std::vector<std::vector<int>> groups;
    int btnDefaultFrame = 1;
    int btnJumpFrame = 2;

private:
    void Select(stage::Clip& btn);
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
