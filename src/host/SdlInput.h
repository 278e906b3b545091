// What one SDL event means to the host. Pointer positions stay in window
// coordinates here; the host maps them through the letterbox.
//
// Touch screens work as a mouse: SDL turns touches into mouse events (their
// `which` is SDL_TOUCH_MOUSEID), which are taken like any mouse event, and
// the finger events themselves are ignored, so one touch is one press.
#pragma once

#include <SDL.h>

#include <optional>

namespace tally::host {

struct HostInput {
    enum class Kind {
        PointerMove,       // x, y
        PointerDown,       // x, y (the primary button)
        PointerUp,         // x, y
        Quit,              // window closed or the system asks
        Resized,           // the drawable changed size: draw again
        Exposed,           // the window needs its picture again
        ToggleFullScreen,  // F11, for the adult at the keyboard
    };
    Kind kind;
    double x = 0;
    double y = 0;
};

// Nothing for the events the host does not use (finger events included).
// The keyboard does two things only, both for adults: Ctrl+Q quits and F11
// leaves or enters full screen; a child's other key presses do nothing.
std::optional<HostInput> translateEvent(const SDL_Event& event);

}  // namespace tally::host
