#include "Codes/Clock_Main.h"

#include <cmath>
#include <numbers>

#include "Vemora/AttachOnce.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Stage.h"

namespace tally::Codes {

Clock_Main::Clock_Main(std::shared_ptr<const stage::Timeline> timeline, Variant variant)
    : stage::Clip(std::move(timeline)), variant_(variant) {
    Vemora::whenFirstOnStage(*this, [this] { InitClock(); });
}

double Clock_Main::rotationTowards(stage::Point pivot, stage::Point target) {
    double dx = target.x - pivot.x;
    double dy = target.y - pivot.y;
    return std::atan2(dy, dx) * 180 / std::numbers::pi + 90;
}

void Clock_Main::InitClock() {
    btns.clear();
    for (const char* name : {"btn0", "btn1"}) {
        stage::NodePtr hand = Vemora::Games::finder::lookUp(this, name);
        if (!hand) continue;
        btns.push_back(hand.get());
        stage::Node* h = hand.get();
        // Tied to the clock: a hand kept elsewhere never reaches a dead clock.
        hand->listen(
            stage::events::kPointerDown, [this, h](stage::Event&) { press(h); }, weak_from_this());
    }
}

void Clock_Main::press(stage::Node* hand) {
    // One per-frame reaction is shared by both hands: it leaves the hand of
    // the last press before it goes to the new one, so that only the hand
    // being turned ever moves.
    detach();
    turning_ = hand;
    attachedTo_ = hand;
    auto self = weak_from_this();
    frameId_ = hand->listen(
        stage::events::kFrameTick, [this](stage::Event&) { turn(); }, self);
    // The release is heard on the stage: a pointer let go beside the hand
    // (beyond its tip, or after a quick turn) ends the turn too.
    if (stage::Stage* st = hand->stage()) {
        releasedOn_ = st;
        releaseId_ = st->listen(
            stage::events::kPointerUp, [this](stage::Event&) { release(); }, self);
    }
    if (variant_ == Variant::StopsOnPointerOut)
        outId_ = hand->listen(
            stage::events::kPointerOut, [this](stage::Event&) { pointerOut(); }, self);
}

void Clock_Main::turn() {
    if (turning_ == nullptr) return;
    stage::Point target = pointer();
    turning_->setRotation(rotationTowards({turning_->x(), turning_->y()}, target));
}

void Clock_Main::release() {
    detach();
    if (variant_ == Variant::StopsOnPointerOut) turning_ = nullptr;
}

void Clock_Main::pointerOut() {
    detach();
    turning_ = nullptr;
}

void Clock_Main::detach() {
    if (attachedTo_ == nullptr) return;
    for (stage::ListenerId* id : {&frameId_, &outId_}) {
        if (*id != 0) attachedTo_->unlisten(*id);
        *id = 0;
    }
    if (releaseId_ != 0 && releasedOn_ != nullptr) releasedOn_->unlisten(releaseId_);
    releaseId_ = 0;
    releasedOn_ = nullptr;
    attachedTo_ = nullptr;
}

}  // namespace tally::Codes
