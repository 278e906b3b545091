/*
 * Pairs buttons with partner clips by number, and a click flips the partner's visibility. The
 * state lives in the clips themselves, and a restart overwrites it with the default.
 */
#include "Vemora/Games/Click_ShowMc.h"

namespace tally::Vemora::Games {

void Click_ShowMc::Init(const std::string& name, const std::string& mcName, int btnCount,
                        stage::Node* container, bool visibleAfterRestart) {
    life_.renew();
    btnName = name;
    defaultVisible = visibleAfterRestart;
    btns = numberedChildren<stage::Clip>(container, btnName, btnCount, "Click_ShowMc");
    mcs = numberedChildren<stage::Clip>(container, mcName, btnCount, "Click_ShowMc");
    onClickEach(btns, life_, [this](stage::Clip& btn) {
        auto i = indexBehind(btn.name(), btnName);
        // The index comes from the button's name, so it is checked before it indexes `mcs`; the
        // entry found may still be null.
        if (!i || *i < 0 || *i >= static_cast<int>(mcs.size())) return;
        if (const auto& mc = mcs[static_cast<std::size_t>(*i)]) mc->setVisible(!mc->visible());
    });
    Restart();
}

void Click_ShowMc::Restart() {
    for (const auto& mc : mcs)
        if (mc) mc->setVisible(defaultVisible);
}

}  // namespace tally::Vemora::Games
