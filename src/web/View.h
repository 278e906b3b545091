// Where the stage lies on the canvas: scaled as large as it fits, centred,
// with black bars on the two sides it does not fill (letterboxed).
#pragma once

#include <algorithm>

#include "stage/Geometry.h"

namespace tally::web {

struct View {
    double scale = 1, x = 0, y = 0, width = 0, height = 0;  // the stage's box in canvas pixels

    static View fit(double stageWidth, double stageHeight, double pixelWidth, double pixelHeight) {
        const double sw = std::max(stageWidth, 1.0), sh = std::max(stageHeight, 1.0);
        View v;
        v.scale = std::max(0.0, std::min(pixelWidth / sw, pixelHeight / sh));
        v.width = sw * v.scale;
        v.height = sh * v.scale;
        v.x = (pixelWidth - v.width) / 2;
        v.y = (pixelHeight - v.height) / 2;
        return v;
    }
    stage::Matrix matrix() const { return {scale, 0, 0, scale, x, y}; }
    stage::Point toStage(stage::Point pixel) const {
        if (scale <= 0) return {};
        return {(pixel.x - x) / scale, (pixel.y - y) / scale};
    }
};

}  // namespace tally::web
