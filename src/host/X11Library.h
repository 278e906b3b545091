// The few libX11 and libXext functions the SDL host calls itself, looked up
// in the copies that SDL's X11 driver loaded: nothing is linked or loaded
// for them, and on a system without X11 `ok()` is simply false.
#pragma once

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>

namespace tally::host {

struct X11Library {
    using ErrorHandler = int (*)(Display*, XErrorEvent*);

    X11Library();
    ~X11Library();
    X11Library(const X11Library&) = delete;
    X11Library& operator=(const X11Library&) = delete;

    // The window functions: properties, messages, connections.
    bool ok() const;
    // The shared-memory put as well (libXext).
    bool sharedPutOk() const;

    void* x11 = nullptr;
    void* xext = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                       unsigned long*, unsigned char**) = nullptr;
    int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*xFree)(void*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*flush)(Display*) = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*freeGC)(Display*, GC) = nullptr;
    int (*ifEvent)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer), XPointer) = nullptr;

    Bool (*shmQueryExtension)(Display*) = nullptr;
    int (*shmGetEventBase)(Display*) = nullptr;
    XImage* (*shmCreateImage)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int,
                              unsigned int) = nullptr;
    Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int,
                        Bool) = nullptr;

    // The window named by `on`'s property `check`, or 0.
    Window namedWindow(Display* display, Window on, Atom check) const;
    // Whether a window manager looks after the screen: the root window names
    // a check window that names itself (the freedesktop convention).
    bool windowManagerRuns(Display* display) const;
    // Asks the window manager for full screen or not: as the window's state
    // before it is mapped, or as a request to the root window after.
    void askFullScreen(Display* display, Window window, bool mapped, bool on) const;
};

// The X11 display and window behind an SDL window; false when it is not one.
bool x11Window(SDL_Window* window, Display*& display, Window& xwindow);

}  // namespace tally::host
#endif
