/*
 * Describes each kind of activity as data and starts an activity from that description. The
 * constructor only stores the kind and registers init for the first time on stage; init then sets
 * the label, wires the buttons, handles the title and calls InitGame, in that order. Derived
 * classes change the outcome through the kind they pass and the virtual methods they override.
 */
#include "Codes/Activity.h"

#include "Vemora/AttachOnce.h"

namespace tally::Codes {

using Vemora::Common;

const char* buttonName(StdButton b) {
    // The enum value is the index into the names, so both must keep the same order.
    return Vemora::kStandardButtonNames.at(static_cast<std::size_t>(b));
}

// Works on a copy and leaves this kind unchanged; a button already in the set is not added twice.
ActivityKind ActivityKind::with(std::initializer_list<StdButton> more) const {
    ActivityKind k = *this;
    k.buttons.insert(more);
    return k;
}

ActivityKind ActivityKind::without(std::initializer_list<StdButton> less) const {
    ActivityKind k = *this;
    // Erasing a button that the kind lacks has no effect.
    for (StdButton b : less) k.buttons.erase(b);
    return k;
}

// Values follow the field order: label, title flag, buttons, previous label, next label. Game2,
// for example, does not play its title, goes back to Game1 and on to Game3. An empty label means
// no neighbour on that side.
ActivityKind standardKind(ActivityType type) {
    using B = StdButton;
    switch (type) {
        case ActivityType::Qingjing:
            return {Common::lbQingjing, true, {B::Intro, B::Return}, "", ""};
        case ActivityType::TanMi1:
            return {Common::lbTanMi1, true, {B::Intro, B::Return, B::Restart, B::Next}, "", Common::lbTanMi2};
        case ActivityType::TanMi2:
            return {
                Common::lbTanMi2, false, {B::Intro, B::Return, B::Restart, B::Prev}, Common::lbTanMi1, ""};
        case ActivityType::Game1:
            return {Common::lbGame1,
                    true,
                    {B::Intro, B::Return, B::Restart, B::Check, B::Next},
                    "",
                    Common::lbGame2};
        case ActivityType::Game2:
            return {Common::lbGame2,
                    false,
                    {B::Intro, B::Return, B::Restart, B::Check, B::Prev, B::Next},
                    Common::lbGame1,
                    Common::lbGame3};
        case ActivityType::Game3:
            return {Common::lbGame3,
                    false,
                    {B::Intro, B::Return, B::Restart, B::Check, B::Prev, B::Next},
                    Common::lbGame2,
                    Common::lbGame4};
        // A fourth game leads on to "Game5" only in the variant that adds a next button.
        case ActivityType::Game4:
            return {Common::lbGame4,
                    false,
                    {B::Intro, B::Return, B::Restart, B::Check, B::Prev},
                    Common::lbGame3,
                    Common::lbGame5};
        case ActivityType::Game5:
            return {Common::lbGame5,
                    false,
                    {B::Intro, B::Return, B::Restart, B::Check, B::Prev},
                    Common::lbGame4,
                    ""};
        case ActivityType::Baobao:
            return {Common::lbBaobao, true, {B::Intro, B::Return, B::Restart, B::Check}, "", ""};
    }
    // Reached only by a value outside the enumerators; the kind then has no label and no buttons.
    return {};
}

Activity::Activity(std::shared_ptr<const stage::Timeline> timeline, ActivityKind kind)
    : Vemora::Base(std::move(timeline)), kind_(std::move(kind)) {
    // Start-up waits because virtual calls made in this constructor would not reach the overrides
    // of a derived class.
    Vemora::whenFirstOnStage(*this, [this] { init(); });
}

void Activity::init() {
    if (started_) return;
    // Set before the steps below, so a call to init from within them returns at once.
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
    // The set iterates in enum order, whatever order the kind listed its buttons in.
    for (StdButton b : kind_.buttons) {
        stage::Node* btn = childByName(buttonName(b)).get();
        switch (b) {
            case StdButton::Restart:
                AddBtnEvent(btn, call(&Activity::Restart));
                break;
            case StdButton::Check:
                AddBtnEvent(btn, call(&Activity::Check));
                break;
            case StdButton::Prev:
                // The previous and next buttons carry no operation, only the label of the
                // neighbour.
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
