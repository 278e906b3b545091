// Fixture clips for the template tests: buttons of a few frames with a
// square to click, placed on a container on the stage.
#pragma once

#include <string>

#include "engine/EngineTestKit.h"

namespace tally::enginetest {

// A stopped clip of `frameCount` frames named `name`, holding a square of
// `size` at its origin, at (x, y) on `parent`.
inline stage::ClipPtr addButton(stage::Node& parent, const std::string& name, int frameCount, double x,
                                double y, double size = 40) {
    auto c = clip(frameCount, name);
    c->stop();
    c->addChild(square(size));
    c->setPosition(x, y);
    parent.addChild(c);
    return c;
}

}  // namespace tally::enginetest
