// Imports the SVG subset that drawing programs write into one vector shape:
// basic shapes and paths, nested groups with transforms, solid and gradient
// paints, opacities, fill rules and the root viewBox. Elements outside the
// subset are skipped with a warning that names file and line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builder/Diagnostics.h"
#include "stage/VectorShape.h"

namespace tally::build {

struct SvgArt {
    std::vector<stage::VectorPath> paths;  // in drawing order, stage coordinates
    double width = 0;                      // viewport size (0 when the file gives none)
    double height = 0;
};

// `fileName` is what messages name. Nothing on a fatal error (not XML, no
// <svg> root); element-level faults are reported and the element skipped.
std::optional<SvgArt> parseSvg(std::string_view xml, const std::string& fileName, Diagnostics& diag);
std::optional<SvgArt> importSvgFile(const std::filesystem::path& file, Diagnostics& diag);

// Applies `m` to every point of the paths, to gradient geometry and to
// stroke widths (by the mean scale of `m`). The paths hold no ArcTo
// segments (the importer writes arcs as cubics).
void transformPaths(std::vector<stage::VectorPath>& paths, const stage::Matrix& m);
// Whether every coordinate, gradient geometry and width of the paths is finite.
bool pathsFinite(const std::vector<stage::VectorPath>& paths);

}  // namespace tally::build
