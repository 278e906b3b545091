// Mapping between stage coordinates and the pixels of an output surface:
// the stage is scaled uniformly to fit, centred, with black bars on the two
// sides (or above and below) that the stage does not cover.
#pragma once

#include "stage/Geometry.h"

namespace tally::media {

class Letterbox {
public:
    Letterbox(double width, double height, int pixelWidth, int pixelHeight);

    double scale() const { return scale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // The part of the surface that shows the stage, in pixels.
    stage::Rect viewport() const;

    stage::Point toStage(stage::Point pixel) const;
    stage::Point toPixels(stage::Point stagePoint) const;
    // Stage coordinates to pixel coordinates as an affine matrix.
    stage::Matrix matrix() const { return {scale_, 0, 0, scale_, offsetX_, offsetY_}; }

private:
    double stageWidth_, stageHeight_;
    int pixelWidth_, pixelHeight_;
    double scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace tally::media
