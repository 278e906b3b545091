// Base of every activity controller and of the lesson menu: the root clip of
// its module. Gives the activity its label, the narration, the click sound,
// the way back to the menu, the feedback over the module and the wiring of
// the standard buttons by their names.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Vemora/Common.h"
#include "stage/Clip.h"

namespace tally::Vemora {

class Base : public stage::Clip {
public:
    explicit Base(std::shared_ptr<const stage::Timeline> timeline);

    std::string crtLes;  // the activity label, set at start
    Common& common;

    // The introduction of `label`, or of `crtLes` when empty.
    void PlayIntro(bool flag, const std::string& label = "");
    void PlayDJ();
    // Raises a bubbling "ReturnToIndexEvent" from this root clip.
    void BackToMenu();
    // A cheer or fail clip over this root clip; the child `btnCheck` (looked
    // up now, may be absent) stays disabled while it plays.
    void ShowCheer(bool flag);
    // The title of `label`; when empty, of `crtLes` folded to its title label.
    void PlayTitle(bool flag, const std::string& label = "");
    // Attaches the click reaction that belongs to the button's name
    // (btnIntro, btnReturn, btnRestart, btnCheck, btnNext, btnPrev); other
    // names and a null button get nothing.
    void AddBtnEvent(stage::Node* btn, std::function<void()> fun = {}, const std::string& url = "");

    // "TanMi1"/"TanMi2" -> "TanMi", "Game1".."Game10" -> "Game", others kept.
    static std::string titleLabel(const std::string& label);
    // Activity label to module base name: "Game3" -> "game3".
    static std::string moduleName(const std::string& label);

private:
    void toggleIntro(stage::Node* btn);
    void requestActivity(const std::string& url);
};

}  // namespace tally::Vemora
