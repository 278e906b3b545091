// An animation that waits at frame 1, stops at frame 3 when played on from
// frame 2, and when played on from frame 4 runs to frame 288, stops there
// and shows its sibling `mc1`.
#pragma once

#include <memory>
#include <string>

#include "stage/Clip.h"

namespace tally::Codes {

class StagedReveal : public stage::Clip {
public:
    static constexpr int kFirstStop = 3;
    static constexpr int kLastFrame = 288;
    explicit StagedReveal(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "Codes.StagedReveal"; }
};

}  // namespace tally::Codes
