// A button whose background child `bg` shows its pressed look (frame 2)
// from a press on the button until a release over it (frame 1). The button
// itself stays at its frame 1.
#pragma once

#include <memory>
#include <string>

#include "stage/Clip.h"

namespace tally::Codes {

class PressHighlight : public stage::Clip {
public:
    explicit PressHighlight(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "Codes.PressHighlight"; }

private:
    void showBackground(int frame);
};

}  // namespace tally::Codes
