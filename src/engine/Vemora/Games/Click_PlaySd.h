// Every button plays its own narration: button i plays sound number i + 1
// of the stem. No check.
#pragma once

#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Click_PlaySd {
public:
    Click_PlaySd() = default;
    Click_PlaySd(const Click_PlaySd&) = delete;
    Click_PlaySd& operator=(const Click_PlaySd&) = delete;

    // Collects the buttons, attaches the click reaction, then restarts (which
    // stops the narration that plays, a title included).
    void Init(const std::string& btnName, int btnCount, const std::string& soundStem, stage::Node* container);
    // Stops the narration.
    void Restart();

    std::vector<stage::ClipPtr> btns;
    std::string btnName;
    std::string sdName;

private:
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
