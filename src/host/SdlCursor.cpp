#include "host/SdlCursor.h"

namespace tally::host {

SdlCursor::SdlCursor()
    : hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

SdlCursor::~SdlCursor() {
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
}

void SdlCursor::show(bool hand) {
    if (hand == showingHand_) return;
    showingHand_ = hand;
    // A driver without system cursors keeps its own pointer.
    if (SDL_Cursor* cursor = hand ? hand_ : arrow_) SDL_SetCursor(cursor);
}

}  // namespace tally::host
