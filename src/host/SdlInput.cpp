/*
 * Sorts one SDL event into the few inputs the host acts on, or into nothing. It keeps no state, so
 * each answer rests on the event alone, and pointer positions pass through unscaled as doubles.
 */
#include "host/SdlInput.h"

namespace tally::host {

std::optional<HostInput> translateEvent(const SDL_Event& event) {
    using Kind = HostInput::Kind;
    switch (event.type) {
        case SDL_QUIT:
            return HostInput{Kind::Quit};
        case SDL_MOUSEMOTION:
            return HostInput{Kind::PointerMove, double(event.motion.x), double(event.motion.y)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return HostInput{event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                             double(event.button.x), double(event.button.y)};
        case SDL_KEYDOWN:
            // A held key repeats its press; without this, holding F11 would keep toggling full
            // screen.
            if (event.key.repeat) return std::nullopt;
            if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL))
                return HostInput{Kind::Quit};
            if (event.key.keysym.sym == SDLK_F11) return HostInput{Kind::ToggleFullScreen};
            return std::nullopt;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return HostInput{Kind::Quit};
                // SDL sends this for size changes by the program as well as by the user;
                // SDL_WINDOWEVENT_RESIZED, which may follow it, falls to the default.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return HostInput{Kind::Resized};
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    return HostInput{Kind::Exposed};
                default:
                    return std::nullopt;
            }
        default:
            // SDL_FINGER* among them: their mouse twins carry the touch.
            return std::nullopt;
    }
}

}  // namespace tally::host
