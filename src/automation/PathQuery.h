// Finds display objects by automation paths: child names joined by '/',
// searched from a root (the stage). `*` matches one level of any name, `**`
// any number of levels (none included).
//
// Unnamed nodes (loaders, anonymous containers) are transparent: a step
// matches named nodes below the present one through any chain of unnamed
// nodes, so `btnGo` finds the button inside the unnamed root clip inside the
// unnamed loader on the stage. Unnamed nodes themselves never match a step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stage/Node.h"

namespace tally::automation {

// Every node that the path matches, each once, in drawing order (the node
// drawn first comes first). An empty path or an empty step matches nothing.
std::vector<stage::NodePtr> findAll(const stage::Node& root, std::string_view path);

// The match drawn front-most, preferring nodes that are visible (they and
// all their ancestors); null when nothing matches.
stage::NodePtr findFrontmost(const stage::Node& root, std::string_view path);

// The named children of a node as paths see them: its named children, and
// the named nodes below its unnamed children (through unnamed chains), in
// stacking order.
std::vector<stage::NodePtr> namedChildren(const stage::Node& node);

}  // namespace tally::automation
