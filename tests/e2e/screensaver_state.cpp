// Prints the X server's screen-saver state as its screen-saver extension
// tells it: "on" (the screen is blanked), "off", or "disabled"; exits 1
// when there is no display or no extension.
//
//   screensaver_state
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screensaver_state: no display\n");
        return 1;
    }
    int event = 0, error = 0;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!XScreenSaverQueryExtension(display, &event, &error) || !info ||
        !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        std::fprintf(stderr, "screensaver_state: the X server has no screen-saver extension\n");
        return 1;
    }
    const char* state = info->state == ScreenSaverOn    ? "on"
                        : info->state == ScreenSaverOff ? "off"
                                                        : "disabled";
    std::printf("%s\n", state);
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
