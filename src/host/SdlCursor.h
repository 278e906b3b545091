// The system pointer over the window: the hand over a node that asks for it
// (buttons, tiles, anything pressable), the arrow elsewhere. SDL's cursors
// are made once and switched only when the wish changes.
#pragma once

#include <SDL.h>

namespace tally::host {

class SdlCursor {
public:
    SdlCursor();
    ~SdlCursor();
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    void show(bool hand);

private:
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    bool showingHand_ = false;
};

}  // namespace tally::host
