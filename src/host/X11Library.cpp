/*
 * Finds Xlib and XShm functions in libraries already in the process, and uses them to tell whether
 * a window manager runs and to switch a window to or from full screen. The constructor fills a
 * table of function pointers, and a pointer stays null when its library or symbol is absent. So
 * ok() or sharedPutOk() must have returned true before the functions it checks are called.
 * x11Window() supplies the display and window that such calls take.
 */
#include "host/X11Library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>

namespace tally::host {
namespace {

// Errors of the property reads (a check window that is gone) are answers,
// not faults.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

template <class F>
void find(void* lib, F& fn, const char* name) {
    if (lib) fn = reinterpret_cast<F>(dlsym(lib, name));
}

}  // namespace

// RTLD_NOLOAD gives a handle only when the library is already loaded, else null. A handle counts
// as one more reference, which keeps the function pointers valid until the destructor gives it up.
X11Library::X11Library()
    : x11(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)),
      xext(dlopen("libXext.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    find(x11, internAtom, "XInternAtom");
    find(x11, getProperty, "XGetWindowProperty");
    find(x11, changeProperty, "XChangeProperty");
    find(x11, sendEvent, "XSendEvent");
    find(x11, xFree, "XFree");
    find(x11, sync, "XSync");
    find(x11, flush, "XFlush");
    find(x11, setErrorHandler, "XSetErrorHandler");
    find(x11, openDisplay, "XOpenDisplay");
    find(x11, closeDisplay, "XCloseDisplay");
    find(x11, getWindowAttributes, "XGetWindowAttributes");
    find(x11, createGC, "XCreateGC");
    find(x11, freeGC, "XFreeGC");
    find(x11, ifEvent, "XIfEvent");
    find(xext, shmQueryExtension, "XShmQueryExtension");
    find(xext, shmGetEventBase, "XShmGetEventBase");
    find(xext, shmCreateImage, "XShmCreateImage");
    find(xext, shmAttach, "XShmAttach");
    find(xext, shmDetach, "XShmDetach");
    find(xext, shmPutImage, "XShmPutImage");
}

X11Library::~X11Library() {
    if (xext) dlclose(xext);
    if (x11) dlclose(x11);
}

bool X11Library::ok() const {
    return internAtom && getProperty && changeProperty && sendEvent && xFree && sync && setErrorHandler &&
           openDisplay && closeDisplay;
}

bool X11Library::sharedPutOk() const {
    return ok() && flush && getWindowAttributes && createGC && freeGC && ifEvent && shmQueryExtension &&
           shmGetEventBase && shmCreateImage && shmAttach && shmDetach && shmPutImage;
}

Window X11Library::namedWindow(Display* display, Window on, Atom check) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // Reads one item at most and leaves the property in place. A missing or mistyped property ends
    // as 0, and the data is freed whatever its type turned out to be.
    if (getProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        data) {
        // Xlib hands out format 32 items as longs, 8 bytes each on 64-bit Linux, which is why the
        // data is read as a Window and not as a 32-bit integer.
        if (type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<Window*>(data);
        xFree(data);
    }
    return named;
}

bool X11Library::windowManagerRuns(Display* display) const {
    // True asks for the atom only if it exists: when no client has ever used the name, no window
    // can carry the property.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // Errors of requests sent earlier still go to the handler in place before; the quiet one sees
    // only what follows.
    sync(display, False);
    const ErrorHandler before = setErrorHandler(ignoreXError);
    const Window wm = namedWindow(display, DefaultRootWindow(display), check);
    // The second read uncovers a stale property: if the root still names window 5 but that window
    // is gone, the read yields 0, which is not 5.
    const bool runs = wm != 0 && namedWindow(display, wm, check) == wm;
    sync(display, False);
    setErrorHandler(before);
    return runs;
}

void X11Library::askFullScreen(Display* display, Window window, bool mapped, bool on) const {
    const Atom state = internAtom(display, "_NET_WM_STATE", False);
    const Atom full = internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (!mapped) {
        // Appending keeps states already set on the window. With `on` false there is nothing to do
        // before mapping.
        if (on)
            changeProperty(display, window, state, XA_ATOM, 32, PropModeAppend,
                           reinterpret_cast<const unsigned char*>(&full), 1);
    } else {
        // Zeroed, so that data.l[2], the place for a second state, stays empty and the message
        // changes full screen alone.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? 1 : 0;  // add, remove
        e.xclient.data.l[1] = long(full);
        e.xclient.data.l[3] = 1;  // asked by the application
        sendEvent(display, DefaultRootWindow(display), False,
                  SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    sync(display, False);
}

bool x11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the call to know the layout of the struct it writes
    // to.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

}  // namespace tally::host
#endif
