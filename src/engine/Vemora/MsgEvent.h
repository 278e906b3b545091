// An event that carries a parameter object. The one payload in use names a
// module to load: `url` is its base name ("game3").
#pragma once

#include <string>

#include "stage/Event.h"

namespace tally::Vemora {

struct MsgParam {
    std::string url;
};

class MsgEvent : public stage::Event {
public:
    MsgEvent(std::string type, MsgParam param, bool bubbles = false)
        : stage::Event(std::move(type), bubbles), param_(std::move(param)) {}
    const MsgParam& param() const { return param_; }

private:
    MsgParam param_;
};

}  // namespace tally::Vemora
