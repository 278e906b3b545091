/*
 * Connects a numbered button family to the shared narration channel. The stem and prefix are kept
 * as members because the click handler reads them at each click; a name without an index plays
 * nothing.
 */
#include "Vemora/Games/Click_PlaySd.h"

#include "Vemora/Common.h"

namespace tally::Vemora::Games {

void Click_PlaySd::Init(const std::string& name, int btnCount, const std::string& soundStem,
                        stage::Node* container) {
    life_.renew();
    btnName = name;
    sdName = soundStem;
    btns = numberedChildren<stage::Clip>(container, btnName, btnCount, "Click_PlaySd");
    onClickEach(btns, life_, [this](stage::Clip& btn) {
        if (auto i = indexBehind(btn.name(), btnName)) Common::getInstance().PlayGameSd(true, sdName, *i + 1);
    });
    Restart();
}

void Click_PlaySd::Restart() {
    Common::getInstance().PlayGameSd(false);
}

}  // namespace tally::Vemora::Games
