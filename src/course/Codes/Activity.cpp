/*
 * Runs the common start of an activity from the data in its ActivityKind. The constructor only
 * registers init(), which on the first attach sets the label, wires the buttons, handles the title
 * and lets the derived controller set up its exercise.
 */
#include "Codes/Activity.h"

#include "Vemora/AttachOnce.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

using Vemora::Common;

const char* buttonName(StdButton b) {
    // The enum value is the index into the name table, so the two must keep the same order.
    return Vemora::kStandardButtonNames.at(static_cast<std::size_t>(b));
}

ActivityKind ActivityKind::with(std::initializer_list<StdButton> more) const {
    ActivityKind k = *this;
    k.buttons.insert(more);
    return k;
}

ActivityKind ActivityKind::without(std::initializer_list<StdButton> less) const {
    ActivityKind k = *this;
    for (StdButton b : less) k.buttons.erase(b);
    return k;
}

Activity::Activity(std::shared_ptr<const stage::Timeline> timeline, ActivityKind kind)
    : Vemora::Base(std::move(timeline)), kind_(std::move(kind)) {
    // During construction a virtual call would not reach the derived class; by the first attach
    // InitGame and InitEvents resolve to the controller's overrides.
    Vemora::whenFirstOnStage(*this, [this] { init(); });
}

void Activity::init() {
    if (started_) return;
    // Set before the steps below, so that a call to init() from within them returns at once.
    started_ = true;
    crtLes = kind_.label;
    InitEvents();
    PlayTitle(kind_.playsTitle);
    InitGame();
}

void Activity::InitEvents() {
    // The buttons' listeners are tied to this activity (see AddBtnEvent),
    // so the operation always finds it alive.
    auto call = [this](void (Activity::*op)()) { return [this, op] { (this->*op)(); }; };
    // A std::set iterates in ascending order, so the order of the enum values decides the order of
    // wiring.
    for (StdButton b : kind_.buttons) {
        stage::Node* btn = Vemora::Games::finder::lookUp(this, buttonName(b)).get();
        switch (b) {
            case StdButton::Restart:
                AddBtnEvent(btn, call(&Activity::Restart));
                break;
            case StdButton::Check:
                AddBtnEvent(btn, call(&Activity::Check));
                break;
            case StdButton::Prev:
                AddBtnEvent(btn, {}, kind_.prev);
                break;
            case StdButton::Next:
                AddBtnEvent(btn, {}, kind_.next);
                break;
            default:
                AddBtnEvent(btn);
                break;
        }
    }
}

}  // namespace tally::Codes
