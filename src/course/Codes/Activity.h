// The shape every activity controller shares: at its first attach to the
// display it sets its label, wires its standard buttons, plays (or only
// stops) its title and sets up its exercise, once.
//
// A controller derives from `Activity`, passes the kind of its module (and
// changes the button set where its variant differs) and overrides
// `InitGame`, `Restart` and `Check`.
#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "Vemora/Base.h"

namespace tally::Codes {

// The standard buttons, in the order they are wired.
enum class StdButton { Intro, Return, Restart, Check, Prev, Next };

// Child name of a standard button: "btnIntro", "btnReturn", ... (Vemora::kStandardButtonNames).
const char* buttonName(StdButton b);

struct ActivityKind {
    std::string label;        // crtLes
    bool playsTitle = false;  // heads of the chains play their title
    std::set<StdButton> buttons;
    std::string prev;  // label the previous button asks for
    std::string next;  // label the next button asks for

    ActivityKind with(std::initializer_list<StdButton> more) const;
    ActivityKind without(std::initializer_list<StdButton> less) const;
};

class Activity : public Vemora::Base {
public:
    const ActivityKind& kind() const { return kind_; }
    bool started() const { return started_; }
    // The start; runs at the first attach and never again.
    void init();

protected:
    Activity(std::shared_ptr<const stage::Timeline> timeline, ActivityKind kind);

    // Wires the kind's standard buttons, in StdButton order.
    virtual void InitEvents();
    virtual void InitGame() {}
    virtual void Restart() {}
    virtual void Check() {}

    ActivityKind kind_;

private:
    bool started_ = false;
};

}  // namespace tally::Codes
