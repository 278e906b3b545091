/*
 * Animates a button's scale on pointer enter and leave. The constructor attaches the listeners and
 * postpones reading the placed scale until the button first stands on a stage. Both handlers aim
 * at targets worked out from that stored scale, and scaleTo runs one tween for each axis.
 */
#include "pexa/ButtonBase.h"

#include "Vemora/AttachOnce.h"
#include "stage/Stage.h"

namespace tally::pexa {

namespace {

double elastic(double t, double b, double c, double d) {
    return stage::easing::elasticOut(t, b, c, d);
}

}  // namespace

ButtonBase::ButtonBase(std::shared_ptr<const stage::Timeline> timeline) : stage::Clip(std::move(timeline)) {
    setHandCursor(true);
    listen(stage::events::kPointerEnter, [this](stage::Event&) { mouseOverFun(); });
    listen(stage::events::kPointerLeave, [this](stage::Event&) { mouseOutFun(); });
    listen(stage::events::kPointerUp, [this](stage::Event&) { onMouseUp(); });
    // The placed transform is applied after construction, so the placed
    // scale is read at the first attach.
    Vemora::whenFirstOnStage(*this, [this] {
        oldx = scaleX();
        oldy = scaleY();
    });
}

void ButtonBase::mouseOverFun() {
    // Worked out from the placed scale and not the present one, so repeated entries do not add up:
    // 0.5 always grows to 0.55.
    scaleTo(oldx * kGrowth, oldy * kGrowth);
}

void ButtonBase::mouseOutFun() {
    scaleTo(oldx, oldy);
}

void ButtonBase::scaleTo(double sx, double sy) {
    stage::Stage* st = stage();
    if (st == nullptr) return;
    // Both running tweens must end first, or the old and the new one would write the same scale in
    // turn.
    st->cancelTween(tweenX_);
    st->cancelTween(tweenY_);
    // The tween callbacks hold the button weakly, so an animation does not keep it alive; once it
    // is gone the getter gives 0 and the setter does nothing.
    std::weak_ptr<stage::Node> weak = weak_from_this();
    auto scaleTween = [&weak](double to, bool horizontal) {
        stage::TweenSettings s;
        s.get = [weak, horizontal] {
            auto n = weak.lock();
            return n ? (horizontal ? n->scaleX() : n->scaleY()) : 0.0;
        };
        s.set = [weak, horizontal](double v) {
            if (auto n = weak.lock()) horizontal ? n->setScaleX(v) : n->setScaleY(v);
        };
        s.to = to;
        s.durationMs = kDurationMs;
        s.ease = elastic;
        return s;
    };
    tweenX_ = st->startTween(scaleTween(sx, true), scope());
    tweenY_ = st->startTween(scaleTween(sy, false), scope());
}

}  // namespace tally::pexa
