/*
 * Ties an activity's root clip to the shared `Common`, which plays the sounds, shows the feedback
 * and sends the navigation events. `AddBtnEvent` chooses a reaction by the button's name, and most
 * reactions go through the other methods here. `crtLes` is read when a method runs, so it must be
 * set before the first click, not before the wiring.
 */
#include "Vemora/Base.h"

#include <array>
#include <cctype>

#include "stage/Services.h"

namespace tally::Vemora {

Base::Base(std::shared_ptr<const stage::Timeline> timeline)
    : stage::Clip(std::move(timeline)), common(Common::getInstance()) {}

std::string Base::titleLabel(const std::string& label) {
    if (label == Common::lbTanMi1 || label == Common::lbTanMi2) return Common::lbTanMi;
    static constexpr std::array games{Common::lbGame1, Common::lbGame2, Common::lbGame3, Common::lbGame4,
                                      Common::lbGame5, Common::lbGame6, Common::lbGame7, Common::lbGame8,
                                      Common::lbGame9, Common::lbGame10};
    for (const char* g : games)
        if (label == g) return Common::lbGame;
    return label;
}

std::string Base::moduleName(const std::string& label) {
    std::string out = label;
    // `tolower` is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Base::PlayIntro(bool flag, const std::string& label) {
    common.PlayIntro(flag, label.empty() ? crtLes : label);
}

void Base::PlayDJ() {
    common.PlayDJ();
}

void Base::BackToMenu() {
    common.Back(this);
}

void Base::ShowCheer(bool flag) {
    common.ShowCheer(flag, this, childByName("btnCheck").get());
}

void Base::PlayTitle(bool flag, const std::string& label) {
    common.PlayTitle(flag, label.empty() ? titleLabel(crtLes) : label);
}

void Base::toggleIntro(stage::Node* btn) {
    auto* clip = dynamic_cast<stage::Clip*>(btn);
    // The button's frame is the only memory of the toggle: at frame 1 a click starts the
    // introduction and shows frame 2, and the next click passes false, which just stops the
    // narration, and returns to frame 1. A node that is no clip counts as idle at every click.
    bool idle = clip == nullptr || clip->frame() == 1;
    PlayIntro(idle, crtLes);
    if (clip != nullptr) clip->showFrame(idle ? 2 : 1);
}

void Base::requestActivity(const std::string& url) {
    if (url.empty()) {
        stage::debuglog::write("url is empty");
        return;
    }
    common.LoadGameOrTanmi(moduleName(url), this);
}

void Base::AddBtnEvent(stage::Node* btn, std::function<void()> fun, const std::string& url) {
    if (btn == nullptr) return;
    const std::string& name = btn->name();
    // The listener lives on the button, a child of this clip; tied to this
    // clip, so a button kept elsewhere never reaches a dead activity.
    stage::Listener reaction;
    if (name == "btnIntro") {
        reaction = [this](stage::Event& e) { toggleIntro(e.currentNode()); };
    } else if (name == "btnReturn") {
        reaction = [this](stage::Event&) { BackToMenu(); };
    } else if (name == "btnRestart") {
        reaction = [this, fun](stage::Event&) {
            // The click sound comes first because it cuts the running narration; played after
            // `fun`, it would silence whatever narration `fun` had started.
            PlayDJ();
            if (fun) fun();
        };
    } else if (name == "btnCheck") {
        reaction = [fun](stage::Event&) {
            if (fun) fun();
        };
    } else if (name == "btnNext" || name == "btnPrev") {
        reaction = [this, url](stage::Event&) { requestActivity(url); };
    } else {
        return;
    }
    btn->setHandCursor(true);
    btn->listen(stage::events::kClick, std::move(reaction), weak_from_this());
}

}  // namespace tally::Vemora
