// Names of the navigation events that bubble up the display between an
// activity, its lesson menu and the shell.
#pragma once

namespace tally::Vemora {

struct CustomEvent {
    // An activity asks its lesson menu to close it.
    static constexpr const char* ReturnToIndexEvent = "ReturnToIndexEvent";
    // An activity asks its lesson menu to load another activity in its place
    // (a MsgEvent whose param carries the module's base name in `url`).
    static constexpr const char* LoadSwf = "LoadSwf";
    // The lesson menu asks the shell to close it.
    static constexpr const char* ReturnToHome = "ReturnToHome";
    // The lesson menu asks the shell to show or hide the logo.
    static constexpr const char* ShowLogo = "ShowLogo";
    static constexpr const char* HideLogo = "HideLogo";
};

}  // namespace tally::Vemora
