/*
 * Turns a ClickScript, which is plain data, into a working Variant. Set-up, each button click and
 * restart all go through one interpreter, run, which carries out a list of ClipActs in order on
 * the controller's children. InitGame first logs missing targets, then runs the set-up acts, then
 * attaches the click listeners, and ends with the restart acts if the script asks for that. The
 * script is not changed after construction, and the listeners rely on this because they refer to
 * its rules in place.
 */
#include "Codes/activities/ClickScript.h"

#include <algorithm>
#include <set>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

class ScriptVariant : public Variant {
public:
    explicit ScriptVariant(ClickScript script) : script_(std::move(script)) {}

    // Buttons are only added here; a standard button that is already in the set stays as it is.
    ActivityKind adjust(ActivityKind kind) const override {
        for (StdButton b : script_.addButtons) kind.buttons.insert(b);
        return kind;
    }

    // The highest narration number that any act names.
    int numberedSounds() const override {
        // A Narrate act keeps its narration number in frame. Acts narrating 2 and 5 give 5, so
        // numbers left unused below the highest still count. A script without narration gives 0.
        int most = 0;
        auto scan = [&](const std::vector<ClipAct>& acts) {
            for (const ClipAct& a : acts)
                if (a.act == Act::Narrate) most = std::max(most, a.frame);
        };
        scan(script_.setUp);
        for (const ClickRule& rule : script_.clicks) scan(rule.acts);
        scan(script_.restart);
        return most;
    }

    void InitGame(Controller& c) override {
        life_.renew();
        reportMissing(c);
        run(c, script_.setUp);
        for (const ClickRule& rule : script_.clicks) {
            // The button is looked up once, here, while act targets are looked up on every run. A
            // missing button costs only its own rule, and the loop goes on with the others.
            auto button = Vemora::Games::namedChild<stage::Clip>(&c, rule.button, script_.who);
            if (!button) continue;
            // The listener holds this, the controller and the rule by reference, so it must not
            // outlive them; it is tied to life_, a member of this variant.
            Vemora::Games::onClickEach({button}, life_,
                                       [this, &c, &rule](stage::Clip&) { run(c, rule.acts); });
        }
        if (script_.restartAtSetUp) Restart(c);
    }

    void Restart(Controller& c) override { run(c, script_.restart); }

private:
    // One line for each target that the content lacks, once.
    void reportMissing(Controller& c) const {
        // The set reduces a path used by several acts to one lookup. Narrate and Silence normally
        // have no target and are left out.
        std::set<std::string> targets;
        auto collect = [&](const std::vector<ClipAct>& acts) {
            for (const ClipAct& a : acts)
                if (!a.target.empty()) targets.insert(a.target);
        };
        collect(script_.setUp);
        collect(script_.restart);
        for (const ClickRule& rule : script_.clicks) collect(rule.acts);
        for (const std::string& t : targets) Vemora::Games::namedPath(&c, t, script_.who);
    }

    void run(Controller& c, const std::vector<ClipAct>& acts) const {
        for (const ClipAct& a : acts) {
            // Narration is handled before the lookup because these acts have no target. The
            // continue statements go on to the next act of the list, past the second switch.
            switch (a.act) {
                case Act::Narrate:
                    c.common.PlayGameSd(true, script_.sound, a.frame);
                    continue;
                case Act::Silence:
                    c.common.PlayGameSd(false, script_.sound);
                    continue;
                default:
                    break;
            }
            // Looked up afresh for each act, since an earlier Show or Play in the same list may
            // have changed which children exist.
            stage::NodePtr node = Vemora::Games::finder::walk(&c, a.target);
            if (!node) continue;
            // Null for a node that is not a clip. Show and Play then do nothing, while Reveal,
            // Hide and Toggle work on any node.
            auto* clip = dynamic_cast<stage::Clip*>(node.get());
            switch (a.act) {
                case Act::Show:
                case Act::Play:
                    if (clip) goTo(*clip, a);
                    break;
                case Act::Reveal:
                    node->setVisible(true);
                    break;
                case Act::Hide:
                    node->setVisible(false);
                    break;
                case Act::Toggle:
                    node->setVisible(!node->visible());
                    break;
                default:
                    break;
            }
        }
    }

    // Show or Play: to the act's frame, or to its label where it names one.
    static void goTo(stage::Clip& clip, const ClipAct& a) {
        // A label wins over the frame number, so frame is ignored wherever a label is given.
        const bool play = a.act == Act::Play;
        if (!a.label.empty())
            play ? clip.playFrom(a.label) : clip.showFrame(a.label);
        else
            play ? clip.playFrom(a.frame) : clip.showFrame(a.frame);
    }

    ClickScript script_;
    Vemora::Games::HandlerLife life_;
};

}  // namespace

std::unique_ptr<Variant> makeClickScript(ClickScript script) {
    return std::make_unique<ScriptVariant>(std::move(script));
}

// Numbering starts at 0: Hide with prefix "mc" and count 3 gives mc0, mc1 and mc2. A count of 0 or
// less gives an empty list. The label stays empty, so Show and Play use frame.
std::vector<ClipAct> eachOf(Act act, const std::string& prefix, int count, int frame) {
    std::vector<ClipAct> acts;
    for (int i = 0; i < count; ++i) acts.push_back({act, prefix + std::to_string(i), frame});
    return acts;
}

}  // namespace tally::Codes
