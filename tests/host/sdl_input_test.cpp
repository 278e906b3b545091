/*
 * Fills SDL events by hand and passes them straight to translateEvent, so these tests need no
 * window and no event queue. The small builders zero the event before they set fields, which
 * leaves the rest, such as the device or the repeat count, at 0. One table pairs events with the
 * input kind they must give, the other lists events that must give no input at all.
 */
#include <gtest/gtest.h>

#include "host/SdlInput.h"

namespace tally::host {
namespace {

using Kind = HostInput::Kind;

SDL_Event motion(int x, int y, Uint32 which) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Here `which` is the button, while SDL's own field `which` is the device and takes `device`. The
// position is fixed at (10, 20) for the check at the end of the first test.
SDL_Event button(Uint32 type, Uint8 which, Uint32 device = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.which = device;
    e.button.x = 10;
    e.button.y = 20;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5 is its middle.
SDL_Event finger(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInput, MapsPointerWindowAndQuitEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        Kind kind;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"mouse motion", motion(3, 4, 0), Kind::PointerMove},
        {"touch as mouse motion", motion(3, 4, SDL_TOUCH_MOUSEID), Kind::PointerMove},
        {"left press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Kind::PointerDown},
        {"touch as left press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         Kind::PointerDown},
        {"left release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), Kind::PointerUp},
        {"system quit", quit, Kind::Quit},
        {"window closed", window(SDL_WINDOWEVENT_CLOSE), Kind::Quit},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::Resized},
        {"exposed", window(SDL_WINDOWEVENT_EXPOSED), Kind::Exposed},
        {"Ctrl+Q", key(SDLK_q, KMOD_LCTRL), Kind::Quit},
        {"right Ctrl+Q", key(SDLK_q, KMOD_RCTRL), Kind::Quit},
        {"F11", key(SDLK_F11), Kind::ToggleFullScreen},
    };
    for (const Case& c : cases) {
        const auto input = translateEvent(c.event);
        // Stops the test when there is no input, as the next line reads through the optional.
        ASSERT_TRUE(input) << c.what;
        EXPECT_EQ(input->kind, c.kind) << c.what;
    }
    const auto press = translateEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_EQ(press->x, 10);
    EXPECT_EQ(press->y, 20);
}

// SDL repeats a touch as mouse events, which the table above accepts; taking the finger events too
// would count one touch twice.
TEST(SdlInput, IgnoresFingersOtherButtonsAndOtherEvents) {
    const SDL_Event ignored[] = {
        finger(SDL_FINGERDOWN),
        finger(SDL_FINGERUP),
        finger(SDL_FINGERMOTION),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE),
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        key(SDLK_q),       // a plain q
        key(SDLK_ESCAPE),  // a child's stray keys
        key(SDLK_SPACE),
        key(SDLK_F4, KMOD_LALT),      // left to the desktop
        key(SDLK_F11, KMOD_NONE, 1),  // a held F11 toggles once
    };
    for (const SDL_Event& e : ignored) EXPECT_FALSE(translateEvent(e)) << "event type " << e.type;
}

}  // namespace
}  // namespace tally::host
