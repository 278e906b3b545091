#include "host/SdlWindow.h"

#include <algorithm>
#include <stdexcept>

namespace tally::host {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, WindowSize stageSize, bool fullScreen)
    : stageSize_(stageSize), fullScreen_(fullScreen) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    WindowSize size = stageSize;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) size = {desktop.w, desktop.h};
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(0), size.width, size.height, flags);
    if (!window_) fail("cannot open a window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        fail("cannot draw in the window");
    }
}

SdlWindow::~SdlWindow() {
    releaseCanvas();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, stageSize_.width, stageSize_.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    }
}

WindowSize SdlWindow::pixelSize() const {
    WindowSize s;
    if (SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) != 0) return pointSize();
    return s;
}

WindowSize SdlWindow::pointSize() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void SdlWindow::releaseCanvas() {
    if (surface_) cairo_surface_destroy(surface_);
    if (texture_) SDL_DestroyTexture(texture_);
    surface_ = nullptr;
    texture_ = nullptr;
    uploaded_ = false;
}

cairo_surface_t* SdlWindow::canvas() {
    const WindowSize size = pixelSize();
    if (surface_ && size == canvasSize_) return surface_;
    releaseCanvas();
    canvasSize_ = {std::max(size.width, 1), std::max(size.height, 1)};
    // Cairo's ARGB32 is a native-endian 32-bit word, SDL's ARGB8888 too.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvasSize_.width, canvasSize_.height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 canvasSize_.width, canvasSize_.height);
    if (!texture_) fail("cannot make the window's texture");
    return surface_;
}

void SdlWindow::present(const std::vector<SDL_Rect>& changed) {
    if (!surface_) return;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    if (changed.empty() || !uploaded_) {
        SDL_UpdateTexture(texture_, nullptr, data, stride);
    } else {
        for (const SDL_Rect& r : changed)
            SDL_UpdateTexture(texture_, &r, data + std::ptrdiff_t(r.y) * stride + std::ptrdiff_t(r.x) * 4,
                              stride);
    }
    uploaded_ = true;
    presentAgain();
}

void SdlWindow::presentAgain() {
    if (!uploaded_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace tally::host
