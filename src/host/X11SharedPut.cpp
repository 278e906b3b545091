/*
 * Shares a block of memory with the X server and has it copy rectangles from there into a window.
 * open() builds a Connection step by step and returns null at the first step that fails, leaving
 * the cleanup to the Connection's destructor. After that the caller repeats one cycle:
 * awaitServer(), draw into pixels(), put(). The inFlight flag ties the cycle together, since it is
 * set by put() and cleared when the completion event is taken. Without SDL's X11 driver, open()
 * returns null and the rest are stubs.
 */
#include "host/X11SharedPut.h"

#include "host/X11Library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#endif

namespace tally::host {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Set while the segment is attached: an X error then means "not here".
bool attachFailed = false;
// Runs inside the sync that follows the attach request, and replaces Xlib's default handler, which
// would end the program.
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

}  // namespace

struct X11SharedPut::Connection {
    // The function table is a member, so it outlives the destructor's body, which still calls
    // through it.
    X11Library x;
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    int completionType = 0;
    bool inFlight = false;

    // Copes with a Connection at whatever stage open() gave up, so each step tests its own
    // resource. The order matters: the server is done with the pixels before they are detached,
    // and the display closes last because the calls before it need it.
    ~Connection() {
        if (display && inFlight) awaitCompletion();
        if (attached) x.shmDetach(display, &segment);
        if (image) {
            image->data = nullptr;  // the segment's, not Xlib's
            image->f.destroy_image(image);
        }
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        if (gc) x.freeGC(display, gc);
        if (display) x.closeDisplay(display);
    }

    static Bool isCompletion(Display*, XEvent* e, XPointer self) {
        return e->type == reinterpret_cast<Connection*>(self)->completionType;
    }
    // Blocks until a completion is there. Matching on the event type alone is enough because put()
    // never leaves more than one completion outstanding.
    void awaitCompletion() {
        XEvent e;
        x.ifEvent(display, &e, isCompletion, reinterpret_cast<XPointer>(this));
        inFlight = false;
    }
};

std::unique_ptr<X11SharedPut> X11SharedPut::open(SDL_Window* window, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Display* sdlDisplay = nullptr;
    Window xwindow = 0;
    if (!x11Window(window, sdlDisplay, xwindow)) return nullptr;
    auto c = std::make_unique<Connection>();
    X11Library& x = c->x;
    if (!x.sharedPutOk()) return nullptr;
    // A second connection to the same server. Window ids hold across connections, so SDL's window
    // can be used on this one.
    c->display = x.openDisplay(DisplayString(sdlDisplay));
    if (!c->display || !x.shmQueryExtension(c->display)) return nullptr;
    c->window = xwindow;
    XWindowAttributes attributes;
    if (!x.getWindowAttributes(c->display, xwindow, &attributes)) return nullptr;
    const Visual* v = attributes.visual;
    if (!v || v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff) return nullptr;
    c->image = x.shmCreateImage(c->display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr,
                                &c->segment, unsigned(width), unsigned(height));
    if (!c->image) return nullptr;
    const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    // The caller writes whole 32-bit words in the machine's own order, so an image laid out
    // otherwise would show wrong colours.
    if (c->image->bits_per_pixel != 32 || c->image->byte_order != nativeOrder) return nullptr;
    // Sized by the image's own row length: 1920 x 1080 at 7680 bytes a row makes 8,294,400 bytes.
    c->segment.shmid =
        shmget(IPC_PRIVATE, std::size_t(c->image->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600);
    if (c->segment.shmid < 0) return nullptr;
    c->segment.shmaddr = static_cast<char*>(shmat(c->segment.shmid, nullptr, 0));
    if (c->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(c->segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    c->image->data = c->segment.shmaddr;
    // The server only reads the pixels, so it is asked to attach the segment without write access.
    c->segment.readOnly = True;
    // One round trip, once: whether the server can attach the segment (it
    // cannot on a display of another machine).
    attachFailed = false;
    const X11Library::ErrorHandler before = x.setErrorHandler(noteAttachError);
    // A nonzero result from shmAttach only means that the request was sent. The server's refusal
    // comes back as an X error, which the sync brings in before the flag is read. If refused,
    // `attached` stays false and the destructor skips the detach.
    c->attached = x.shmAttach(c->display, &c->segment) && (x.sync(c->display, False), !attachFailed);
    x.setErrorHandler(before);
    // Marked for removal now: it goes when both sides have let it go.
    shmctl(c->segment.shmid, IPC_RMID, nullptr);
    if (!c->attached) return nullptr;
    c->gc = x.createGC(c->display, xwindow, 0, nullptr);
    if (!c->gc) return nullptr;
    c->completionType = x.shmGetEventBase(c->display) + ShmCompletion;
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<X11SharedPut>(new X11SharedPut(std::move(c)));
}

X11SharedPut::X11SharedPut(std::unique_ptr<Connection> c) : c_(std::move(c)) {}
// Defined here, where Connection is a complete type, as unique_ptr needs to delete it.
X11SharedPut::~X11SharedPut() = default;

unsigned char* X11SharedPut::pixels() const {
    return reinterpret_cast<unsigned char*>(c_->image->data);
}
int X11SharedPut::stride() const {
    return c_->image->bytes_per_line;
}
int X11SharedPut::width() const {
    return c_->image->width;
}
int X11SharedPut::height() const {
    return c_->image->height;
}

void X11SharedPut::awaitServer() {
    if (c_->inFlight) c_->awaitCompletion();
}

// Waits first, so two puts never overlap. Nothing here clips the rectangles, and the casts would
// turn a negative width into a huge one, so they must lie inside the picture.
void X11SharedPut::put(const SDL_Rect* rects, int count) {
    awaitServer();
    const SDL_Rect whole{0, 0, width(), height()};
    if (!rects || count <= 0) {
        rects = &whole;
        count = 1;
    }
    // The server handles requests in order: the last put's completion says
    // that every one before it is done too.
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // Source and target positions are the same, as the picture covers the window one to one.
        // Only the last request asks for a completion: three rectangles give one event, matching
        // the single wait.
        c_->x.shmPutImage(c_->display, c_->window, c_->gc, c_->image, r.x, r.y, r.x, r.y, unsigned(r.w),
                          unsigned(r.h), i == count - 1 ? True : False);
    }
    c_->inFlight = true;
    // Requests sit in Xlib's buffer until flushed; without this the picture could stay there until
    // the next wait.
    c_->x.flush(c_->display);
}

#else
// Empty but complete, so that the unique_ptr holding it can be destroyed.
struct X11SharedPut::Connection {};
std::unique_ptr<X11SharedPut> X11SharedPut::open(SDL_Window*, int, int) {
    return nullptr;
}
X11SharedPut::X11SharedPut(std::unique_ptr<Connection> c) : c_(std::move(c)) {}
X11SharedPut::~X11SharedPut() = default;
unsigned char* X11SharedPut::pixels() const {
    return nullptr;
}
int X11SharedPut::stride() const {
    return 0;
}
int X11SharedPut::width() const {
    return 0;
}
int X11SharedPut::height() const {
    return 0;
}
void X11SharedPut::awaitServer() {}
void X11SharedPut::put(const SDL_Rect*, int) {}
#endif

}  // namespace tally::host
