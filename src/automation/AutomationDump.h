// What the automation commands `dump` and `tree` print about display
// objects. Keys keep a fixed order; numbers are rounded to 3 decimals and
// printed without trailing zeros.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/Node.h"

namespace tally::automation {

using Json = nlohmann::ordered_json;

// A number rounded to 3 decimals; whole numbers become integers (5, not 5.0).
Json compactNumber(double v);

// The `dump` object of a node: name, class, frame, frames, label, playing,
// visible, x, y, rotation, scaleX, scaleY, alpha, takesPointer,
// pointerChildren, text, tint, glow, bounds, children, fields. Clip-only keys
// (frame, frames, label, playing) are null for other nodes.
Json dumpNode(const stage::Node& node);

// Lines of the `tree` command: one per named node below `node`, indented by
// two spaces a level (named levels, as paths count them):
// "NAME CLASS" then, for clips, " FRAME/FRAMES" and the label, for texts the
// text as a JSON string.
std::vector<std::string> treeLines(const stage::Node& node);

// Lines of the `texts` command: "text X Y WIDTH HEIGHT" (stage bounds) for
// every text field below `node` that shows (it and its ancestors visible,
// its text not empty), named or not, in painting order.
std::vector<std::string> textLines(const stage::Node& node);

}  // namespace tally::automation
