/*
 * Opens the window, takes it in and out of full screen, and lends out a Cairo surface whose pixels
 * it then puts on the screen. A picture starts with canvas(), which settles path_ and returns the
 * surface to draw into; present() then sends those pixels along the same path, so canvas() has to
 * come first. Shared memory is tried first, then the window's surface, then a texture, and a
 * refused path is not tried again. A size change drops the canvas; the next canvas() makes another
 * and raises generation_, which tells the caller that the new pixels hold no picture yet.
 */
#include "host/SdlWindow.h"

#include "host/X11Library.h"
#include "host/X11SharedPut.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tally::host {
namespace {

// Call this straight after the SDL call that failed: the message ends in SDL's last error, which a
// later call may replace.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Falls back to the whole display when the area without panels is unknown or empty. If that fails
// too, the result can stay empty, which fittingSize checks for.
SDL_Rect usableBounds(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0)
        SDL_GetDisplayBounds(display, &r);
    return r;
}

WindowSize desktopSize(WindowSize fallback) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) return {desktop.w, desktop.h};
    return fallback;
}

}  // namespace

// Shrinks the stage to fit the room in its own proportions and never enlarges it. A 1000x800 stage
// in 800x600 takes the smaller scale, min(0.8, 0.75), and becomes 750x600. The lower bound of 1
// keeps the size valid even when the borders leave no room at all.
WindowSize windowedSize(WindowSize stage, WindowSize room) {
    if (stage.width <= 0 || stage.height <= 0) return {1, 1};
    if (stage.width <= room.width && stage.height <= room.height) return stage;
    const double scale = std::min(double(room.width) / stage.width, double(room.height) / stage.height);
    return {std::max(1, int(stage.width * scale)), std::max(1, int(stage.height * scale))};
}

// The constructor calls this before there is a window, so display 0 stands in; max() does the same
// when SDL answers with a negative error. The borders come off the usable area because SDL's
// window sizes leave them out.
WindowSize SdlWindow::fittingSize() {
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    const SDL_Rect usable = usableBounds(display);
    if (usable.w <= 0 || usable.h <= 0) return stageSize_;
    return windowedSize(stageSize_, {usable.w - frameWidth_, usable.h - frameHeight_});
}

// Measures the borders first, because fittingSize subtracts them; when SDL cannot tell them, the
// earlier values stay. It also renews windowedSize_, the size that leaving full screen goes back
// to.
void SdlWindow::fitScreen() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        frameWidth_ = left + right;
        frameHeight_ = top + bottom;
    }
    windowedSize_ = fittingSize();
    const WindowSize now = pointSize();
    // A window that already fits both ways keeps its size and place; one too large in either
    // direction takes the fitted size and is centred again.
    if (now.width <= windowedSize_.width && now.height <= windowedSize_.height) return;
    SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// An icon that cannot be decoded, or that Cairo loads in a format other than ARGB32, is passed
// over without an error, and the window keeps the icon it had.
void SdlWindow::setIcon(std::string_view png) {
    if (png.empty()) return;
    struct Reader {
        std::string_view rest;
    } reader{png};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // Cairo asks for an exact number of bytes, so a file cut short ends in a read error
            // instead of a read past the end of the view.
            if (r->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->rest.data(), length, data);
            r->rest.remove_prefix(length);
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
        // Cairo's ARGB32 is premultiplied; SDL's icon is not.
        cairo_surface_flush(image);
        const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            const unsigned char* from = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < h; ++y) {
                // Rows are addressed one by one because Cairo's stride and SDL's pitch may pad
                // them differently.
                const auto* in = reinterpret_cast<const std::uint32_t*>(from + std::ptrdiff_t(y) * stride);
                auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(icon->pixels) +
                                                             std::ptrdiff_t(y) * icon->pitch);
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = in[x], a = p >> 24;
                    // Divides the alpha back out, rounding to nearest: a stored 64 at alpha 128
                    // gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero and so gives
                    // 0, and min() holds a colour larger than its alpha at 255.
                    auto channel = [&](int shift) {
                        return a ? std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a)
                                 : 0;
                    };
                    out[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
                }
            }
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    // Cairo returns an error surface rather than null, so this also holds after a failed decode.
    cairo_surface_destroy(image);
}

// Only under X11 does the answer depend on whether a window manager runs; other drivers, and an X
// display that cannot be asked, leave full screen to SDL. wayChosen_ records that the question was
// put, so setFullScreen does not repeat it.
SdlWindow::FullScreenWay SdlWindow::chooseWay() {
    wayChosen_ = true;
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") {
        // Asked on a connection of its own, before the window exists.
        const X11Library x;
        if (!x.ok()) return FullScreenWay::Sdl;
        Display* display = x.openDisplay(nullptr);
        if (!display) return FullScreenWay::Sdl;
        const bool managed = x.windowManagerRuns(display);
        x.closeDisplay(display);
        return managed ? FullScreenWay::WindowManager : FullScreenWay::Plain;
    }
#endif
    return FullScreenWay::Sdl;
}

// `mapped` says whether the window is already on the screen: the constructor asks with false while
// it is hidden, setFullScreen with true. Without the X11 library or the window's X handle nothing
// is asked.
void SdlWindow::askWindowManager(bool on, bool mapped) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Library x;
    Display* display = nullptr;
    Window xwindow = 0;
    if (x.ok() && x11Window(window_, display, xwindow)) x.askFullScreen(display, xwindow, mapped, on);
#else
    (void)on;
    (void)mapped;
#endif
}

// The way to full screen decides the creation flags and the first size, so it is chosen before the
// window is made. A windowed start leaves that choice to the first setFullScreen.
SdlWindow::SdlWindow(const std::string& title, WindowSize stageSize, bool fullScreen)
    : stageSize_(stageSize), fullScreen_(fullScreen) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    windowedSize_ = fittingSize();
    WindowSize size = windowedSize_;
    if (fullScreen) {
        way_ = chooseWay();
        switch (way_) {
            case FullScreenWay::Sdl:
                flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
                size = desktopSize(size);
                break;
            case FullScreenWay::Plain:
                // Centred at the desktop's size: its place is the desktop's.
                flags |= SDL_WINDOW_BORDERLESS;
                size = desktopSize(size);
                break;
            case FullScreenWay::WindowManager:
                // Of the windowed size, so that leaving full screen comes
                // back to it; full screen is asked before the window shows.
                flags |= SDL_WINDOW_HIDDEN;
                break;
        }
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(0), size.width, size.height, flags);
    if (!window_) fail("cannot open a window");
    if (fullScreen && way_ == FullScreenWay::WindowManager) {
        askWindowManager(true, false);
        SDL_ShowWindow(window_);
        // The window manager sized the window before it showed it: take
        // that size in now, so that the first picture has it.
        SDL_PumpEvents();
    }
    if (!fullScreen) {
        fitScreen();
        // The borders may be unknown until the window manager has framed the window, so the fit is
        // repeated at the first expose.
        fitAtExpose_ = true;
    }
}

// What depends on something else goes first: the canvas, then the texture, then the renderer that
// made it, then the window.
SdlWindow::~SdlWindow() {
    releaseCanvas();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// With no window manager to do it, the window itself drops its border and covers the desktop from
// 0,0, or takes its border and windowed size back in the centre. If the desktop's size is unknown,
// the present size is wanted and no resize follows.
void SdlWindow::placeWithoutWindowManager(bool on) {
    // SDL waits for a size or a place to change, so only changes are asked.
    const WindowSize want = on ? desktopSize(pointSize()) : windowedSize_;
    SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
    if (pointSize() != want) SDL_SetWindowSize(window_, want.width, want.height);
    if (on) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (x != 0 || y != 0) SDL_SetWindowPosition(window_, 0, 0);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    }
}

void SdlWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    // Set before the switch below, since sizeChanged() and exposed() read it to decide whether the
    // window may be fitted.
    fullScreen_ = on;
    if (!wayChosen_) way_ = chooseWay();
    switch (way_) {
        case FullScreenWay::Plain:
            placeWithoutWindowManager(on);
            break;
        case FullScreenWay::WindowManager:
            // The window manager puts the window back at its size and place,
            // which is fitted to the screen once it is back.
            askWindowManager(on, true);
            break;
        case FullScreenWay::Sdl:
            if (on) {
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else {
                SDL_SetWindowFullscreen(window_, 0);
                // A window opened in full screen was created at the desktop's size, so the
                // windowed size has to be set explicitly on the way out.
                SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
                SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                      SDL_WINDOWPOS_CENTERED_DISPLAY(0));
            }
            break;
    }
    sizeChanged();
    // Armed only after sizeChanged(), which would otherwise use the flag up at once, before the
    // window manager has given the window its old size back. The next size change then does the
    // fitting.
    fitAtResize_ = way_ == FullScreenWay::WindowManager && !on;
}

// Counts pixels, where pointSize() counts the units of SDL's window sizes and mouse events. On a
// high-density display they differ: at a scale of 2, 800 points are 1600 pixels.
WindowSize SdlWindow::pixelSize() const {
    WindowSize s;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) == 0) return s;
    SDL_GetWindowSizeInPixels(window_, &s.width, &s.height);
    return s;
}

WindowSize SdlWindow::pointSize() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// Drops the canvas but keeps the texture and renderer. The window surface belongs to SDL, so its
// pointers are only forgotten. Clearing shown_ makes the next present() put the whole picture.
void SdlWindow::releaseCanvas() {
    if (surface_) cairo_surface_destroy(surface_);
    shared_.reset();  // after the surface that draws into its pixels
    // This view only borrows the Cairo surface's pixels and does not free them, so it may go after
    // their owner.
    if (canvasView_) SDL_FreeSurface(canvasView_);
    surface_ = nullptr;
    canvasView_ = nullptr;
    windowSurface_ = nullptr;
    windowPixels_ = nullptr;
    shown_ = false;
}

void SdlWindow::sizeChanged() {
    releaseCanvas();
    if (fitAtResize_ && !fullScreen_) {
        // Cleared before fitting, because the resize that fitScreen asks for can lead back here
        // and must not fit again.
        fitAtResize_ = false;
        fitScreen();
    }
}

// Fits once only, so later exposes leave a size chosen by the person alone. In full screen the
// flag waits until the window is windowed again.
void SdlWindow::exposed() {
    if (fitAtExpose_ && !fullScreen_) {
        fitAtExpose_ = false;
        fitScreen();
    }
}

// Keeps the shared pixels while the size is the same, else replaces them. False means that shared
// memory cannot be had, and canvas() then gives it up for good.
bool SdlWindow::makeSharedCanvas(WindowSize size) {
    if (shared_ && canvasSize_ == size) {
        // The last put must be copied before its pixels are drawn again.
        shared_->awaitServer();
        return true;
    }
    releaseCanvas();
    shared_ = X11SharedPut::open(window_, size.width, size.height);
    if (!shared_) return false;
    ++generation_;
    canvasSize_ = size;
    surface_ = cairo_image_surface_create_for_data(shared_->pixels(), CAIRO_FORMAT_ARGB32, shared_->width(),
                                                   shared_->height(), shared_->stride());
    return true;
}

// Returns the same surface, picture included, for as long as it still fits the window, so a caller
// may redraw only what changed. The window keeps ownership, and a size change ends the surface's
// life.
cairo_surface_t* SdlWindow::canvas() {
    if (!sharedRefused_ && path_ != Path::Texture) {
        path_ = Path::SharedPut;
        if (makeSharedCanvas(pixelSize())) return surface_;
        sharedRefused_ = true;
        path_ = Path::WindowPixels;
    }
    if (path_ != Path::Texture) {
        SDL_Surface* ws = SDL_GetWindowSurface(window_);
        if (ws && ws->w > 0 && ws->h > 0) {
            // SDL may hand out another surface or other pixels after a resize. Pointer, pixel
            // address and size must all match, or Cairo would draw into memory that is no longer
            // the window's.
            if (surface_ && ws == windowSurface_ && ws->pixels == windowPixels_ &&
                canvasSize_ == WindowSize{ws->w, ws->h})
                return surface_;
            releaseCanvas();
            ++generation_;
            windowSurface_ = ws;
            windowPixels_ = ws->pixels;
            canvasSize_ = {ws->w, ws->h};
            // Drawing straight into the window also needs rows that Cairo accepts: at a width of
            // 100 the pitch must be at least 400 and a multiple of 4, so 404 will do and 402 will
            // not.
            const Uint32 format = ws->format->format;
            // Cairo's ARGB32 is a native-endian 32-bit word, as are SDL's
            // ARGB8888 and RGB888 (XRGB); every pixel drawn is opaque, so
            // the alpha byte is the same either way.
            if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
                ws->pitch >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, ws->w) &&
                ws->pitch % 4 == 0) {
                path_ = Path::WindowPixels;
                surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                               CAIRO_FORMAT_ARGB32, ws->w, ws->h, ws->pitch);
            } else {
                // Cairo draws into a surface of its own, and canvasView_ shows the same bytes to
                // SDL, whose blit in putRects converts them to the window's format.
                path_ = Path::ConvertedCopy;
                surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ws->w, ws->h);
                canvasView_ = SDL_CreateRGBSurfaceWithFormatFrom(
                    cairo_image_surface_get_data(surface_), ws->w, ws->h, 32,
                    cairo_image_surface_get_stride(surface_), SDL_PIXELFORMAT_ARGB8888);
                if (!canvasView_) fail("cannot copy pictures to the window");
                // A surface with alpha blends by default; the picture has to replace the old
                // pixels instead.
                SDL_SetSurfaceBlendMode(canvasView_, SDL_BLENDMODE_NONE);
            }
            return surface_;
        }
        // The system offers no window surface: a renderer it is, for good.
        path_ = Path::Texture;
        releaseCanvas();
    }
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            // The software renderer needs the window surface that was just
            // refused; let SDL (or the environment) pick another.
            SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
        }
        if (!renderer_) fail("cannot draw in the window");
    }
    const WindowSize size = pixelSize();
    // Checked at every call because this path has no window surface whose replacement would reveal
    // a new size.
    if (!surface_ || !texture_ || !canvasIsCurrent(size)) makeTextureCanvas(size);
    return surface_;
}

// Applies the same lower bound of 1 as makeTextureCanvas. Without it a 0x0 window, stored as 1x1,
// would never match and the canvas would be remade at every call.
bool SdlWindow::canvasIsCurrent(WindowSize size) const {
    return canvasSize_ == WindowSize{std::max(size.width, 1), std::max(size.height, 1)};
}

// Makes the Cairo surface and the texture at one size and in one pixel layout, so putRects can
// upload rows without converting them. The old texture is destroyed here because releaseCanvas
// leaves it.
void SdlWindow::makeTextureCanvas(WindowSize size) {
    releaseCanvas();
    if (texture_) SDL_DestroyTexture(texture_);
    ++generation_;
    canvasSize_ = {std::max(size.width, 1), std::max(size.height, 1)};
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvasSize_.width, canvasSize_.height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 canvasSize_.width, canvasSize_.height);
    if (!texture_) fail("cannot make the window's texture");
}

// A null `rects` stands for the whole picture, whatever the count. The rectangles are in canvas
// pixels and must lie inside the canvas, since the texture path computes addresses from them.
void SdlWindow::putRects(const SDL_Rect* rects, int count) {
    switch (path_) {
        case Path::SharedPut:
            shared_->put(rects, count);
            break;
        case Path::WindowPixels:
            if (rects)
                SDL_UpdateWindowSurfaceRects(window_, rects, count);
            else
                SDL_UpdateWindowSurface(window_);
            break;
        case Path::ConvertedCopy: {
            const SDL_Rect whole{0, 0, canvasSize_.width, canvasSize_.height};
            if (!rects) {
                rects = &whole;
                count = 1;
            }
            for (int i = 0; i < count; ++i) {
                // The blit writes the clipped area back into its target rectangle, so it gets a
                // copy and the caller's list stays as it was for the update below.
                SDL_Rect to = rects[i];
                SDL_BlitSurface(canvasView_, &rects[i], windowSurface_, &to);
            }
            SDL_UpdateWindowSurfaceRects(window_, rects, count);
            break;
        }
        case Path::Texture: {
            // Only the changed parts are uploaded, but the whole texture is drawn each time, as
            // the back buffer cannot be relied on to keep its content after a present.
            const unsigned char* data = cairo_image_surface_get_data(surface_);
            const int stride = cairo_image_surface_get_stride(surface_);
            if (!rects) SDL_UpdateTexture(texture_, nullptr, data, stride);
            for (int i = 0; rects && i < count; ++i) {
                const SDL_Rect& r = rects[i];
                // The source address is that of the rectangle's first pixel: with a stride of 400,
                // x = 10 and y = 2 give 2 * 400 + 10 * 4 = 840 bytes.
                SDL_UpdateTexture(texture_, &r, data + std::ptrdiff_t(r.y) * stride + std::ptrdiff_t(r.x) * 4,
                                  stride);
            }
            // The texture covers the whole output: nothing to clear.
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
            break;
        }
    }
}

// An empty list means the whole picture, not nothing. A canvas not yet shown is also put whole,
// whatever the list says, because the screen has none of it.
void SdlWindow::present(const std::vector<SDL_Rect>& changed) {
    if (!surface_) return;
    // Cairo may hold drawing back until it is flushed, and the paths below read the pixels
    // directly.
    cairo_surface_flush(surface_);
    if (changed.empty() || !shown_)
        putRects(nullptr, 0);
    else
        putRects(changed.data(), int(changed.size()));
    shown_ = true;
}

// Shows the last picture without drawing or uploading anything. After releaseCanvas() there is
// none, so it does nothing until the next present().
void SdlWindow::presentAgain() {
    if (!shown_) return;
    if (path_ == Path::SharedPut) {
        shared_->put(nullptr, 0);
    } else if (path_ == Path::Texture) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    } else {
        // The window surface still holds the picture.
        SDL_UpdateWindowSurface(window_);
    }
}

}  // namespace tally::host
