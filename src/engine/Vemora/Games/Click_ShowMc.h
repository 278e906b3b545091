// Button i shows or hides clip i of a partner family. No check.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Click_ShowMc {
public:
    Click_ShowMc() = default;
    Click_ShowMc(const Click_ShowMc&) = delete;
    Click_ShowMc& operator=(const Click_ShowMc&) = delete;

    // Collects `btnName + i` and `mcName + i` for i below `btnCount`,
    // attaches the click reaction to each button, then restarts.
    void Init(const std::string& btnName, const std::string& mcName, int btnCount, stage::Node* container,
              bool visibleAfterRestart = false);
    // Every partner clip gets `defaultVisible`.
    void Restart();

    std::vector<stage::ClipPtr> btns;
    std::vector<stage::ClipPtr> mcs;
    std::string btnName;
    bool defaultVisible = false;

private:
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
