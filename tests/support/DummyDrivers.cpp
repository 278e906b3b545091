// Every test program runs SDL on its dummy video and audio drivers unless the
// caller chose others, so tests never open a window or a sound device.
#include <cstdlib>

namespace {
const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
