// A mark that plays its timeline once and, on reaching its frame 82, stops
// and removes itself from its module's root clip (its parent), so it is
// never drawn at a later frame.
#pragma once

#include <memory>
#include <string>

#include "stage/Clip.h"

namespace tally::Codes {

class wrong : public stage::Clip {
public:
    static constexpr int kLastFrame = 82;
    explicit wrong(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "wrong"; }
};

}  // namespace tally::Codes
