// The window the SDL host draws in, and the way pictures reach it.
//
// Cairo draws straight into the window's own pixels (SDL's window surface)
// when that surface is 32-bit XRGB or ARGB, which X11 and SDL's dummy and
// offscreen drivers give: one full-frame buffer, and a frame puts only its
// changed rectangles to the window. A window surface of another format gets
// a Cairo buffer of its own, the changed rectangles converted into the
// window surface. Without a window surface (a system that only offers a
// renderer) the picture goes through a streaming texture, the changed
// rectangles uploaded.
//
// Full screen is a borderless desktop-sized window on the primary display
// (display 0): one monitor, at the desktop's resolution, with no mode change.
// On an X server without a window manager nobody answers a request for full
// screen (SDL would wait for the answer at every start), so there the window
// is simply made borderless at the desktop's size and place.
// Windowed is a resizable window of the stage's size.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tally::host {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class SdlWindow {
public:
    // How pictures reach the window.
    enum class Path { WindowPixels, ConvertedCopy, Texture };

    // Throws std::runtime_error with SDL's message when the window cannot be
    // made. SDL's video subsystem must be up.
    SdlWindow(const std::string& title, WindowSize stageSize, bool fullScreen);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    SDL_Window* sdlWindow() const { return window_; }

    // Drawable size in pixels, and the window's size in the coordinates of
    // its mouse events (the two differ on HiDPI screens).
    WindowSize pixelSize() const;
    WindowSize pointSize() const;

    // A surface of the present pixel size to draw the next picture into. It
    // is made again when the window's pixels were made again (a new size);
    // `canvasGeneration()` then changes and the old content is lost.
    cairo_surface_t* canvas();
    std::uint64_t canvasGeneration() const { return generation_; }
    // The window's size changed (SDL makes its pixels again): the next
    // canvas is a new one.
    void sizeChanged();
    // Puts the changed parts of the canvas (all of it when `changed` is
    // empty or nothing was shown yet) on the screen.
    void present(const std::vector<SDL_Rect>& changed = {});
    // Shows the last picture again (after an expose).
    void presentAgain();
    bool hasPicture() const { return shown_; }
    Path path() const { return path_; }

private:
    void releaseCanvas();
    bool canvasIsCurrent(WindowSize size) const;
    void makeTextureCanvas(WindowSize size);
    void putRects(const SDL_Rect* rects, int count);
    void placeWithoutWindowManager(bool on);

    SDL_Window* window_ = nullptr;
    // The window's surface (owned by SDL) as it was when the canvas was made.
    SDL_Surface* windowSurface_ = nullptr;
    void* windowPixels_ = nullptr;
    // ConvertedCopy: the canvas's pixels seen as an SDL surface.
    SDL_Surface* canvasView_ = nullptr;
    // Texture path.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;

    cairo_surface_t* surface_ = nullptr;
    WindowSize canvasSize_;
    WindowSize stageSize_;
    Path path_ = Path::WindowPixels;
    std::uint64_t generation_ = 0;
    bool fullScreen_ = false;
    // Full screen is the window's own size and place (no window manager).
    bool plainFullScreen_ = false;
    bool shown_ = false;
};

}  // namespace tally::host
