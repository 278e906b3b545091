// A button symbol that grows to 110 % of its placed scale while the pointer
// is over it and shrinks back when it leaves, along the elastic ease-out
// curve over one second.
#pragma once

#include <memory>
#include <string>

#include "stage/Clip.h"
#include "stage/Tween.h"

namespace tally::pexa {

class ButtonBase : public stage::Clip {
public:
    static constexpr double kGrowth = 1.1;
    static constexpr double kDurationMs = 1000;

    explicit ButtonBase(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "pexa.ButtonBase"; }

    // Scale as placed by the content author, taken when the button first
    // stands on a stage (1 and 1 before that).
    double oldx = 1;
    double oldy = 1;

    void mouseOverFun();
    void mouseOutFun();
    // Release over the button: nothing here; a button symbol may react.
    virtual void onMouseUp() {}

private:
    // Scales to (sx, sy) from the present scale; a new animation cuts the
    // running one short.
    void scaleTo(double sx, double sy);

    stage::TweenId tweenX_ = 0;
    stage::TweenId tweenY_ = 0;
};

}  // namespace tally::pexa
