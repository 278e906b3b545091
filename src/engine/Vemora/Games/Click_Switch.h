// Every button flips between a plain and a marked frame; the check compares
// the buttons' frames with a list of expected frames.
#pragma once

#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Click_Switch {
public:
    Click_Switch() = default;
    Click_Switch(const Click_Switch&) = delete;
    Click_Switch& operator=(const Click_Switch&) = delete;

    // Collects `btn0` ... `btn<btnCount - 1>` of the container, attaches the
    // click reaction to each, then restarts.
    void Init(int defaultFrame, int jumpFrame, std::vector<int> answers, int btnCount,
              stage::Node* container);
    // Every button to the default frame, stopped.
    void Restart();
    // Button i shows entry i of `ans`, for every entry.
    bool Check() const;
    // The same against another list (a further accepted solution).
    bool Check(const std::vector<int>& expected) const;

    std::vector<stage::ClipPtr> btns;
    std::vector<int> ans;
    int btnDefaultFrame = 1;
    int btnJumpFrame = 2;

private:
    void Flip(stage::Clip& btn) const;
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
