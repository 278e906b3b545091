/*
 * Computes one uniform scale and a centring offset, then applies or inverts them to convert
 * points.
 */
#include "media/Letterbox.h"

#include <algorithm>

namespace tally::media {

Letterbox::Letterbox(double width, double height, int pixelWidth, int pixelHeight)
    : stageWidth_(std::max(width, 1.0)),
      stageHeight_(std::max(height, 1.0)),
      pixelWidth_(std::max(pixelWidth, 0)),
      pixelHeight_(std::max(pixelHeight, 0)) {
    // The tighter axis decides: a 400 by 300 stage on 1000 by 600 pixels gets min(2.5, 2) = 2,
    // leaving bars 100 wide left and right.
    scale_ = std::min(pixelWidth_ / stageWidth_, pixelHeight_ / stageHeight_);
    offsetX_ = (pixelWidth_ - stageWidth_ * scale_) / 2;
    offsetY_ = (pixelHeight_ - stageHeight_ * scale_) / 2;
}

stage::Rect Letterbox::viewport() const {
    return {offsetX_, offsetY_, stageWidth_ * scale_, stageHeight_ * scale_};
}

stage::Point Letterbox::toStage(stage::Point pixel) const {
    // A surface without pixels has scale 0, which cannot be inverted.
    if (scale_ <= 0) return {};
    return {(pixel.x - offsetX_) / scale_, (pixel.y - offsetY_) / scale_};
}

stage::Point Letterbox::toPixels(stage::Point p) const {
    return {p.x * scale_ + offsetX_, p.y * scale_ + offsetY_};
}

}  // namespace tally::media
