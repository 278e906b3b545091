// The window the SDL host draws in, and the way pictures reach it.
//
// On X11 Cairo draws into a shared-memory segment that the server reads,
// put without waiting for the server (X11SharedPut). Elsewhere, or where
// the server cannot share memory, Cairo draws straight into the window's
// own pixels (SDL's window surface)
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
// On X11 the window does not go through SDL's full screen, which waits up to
// 100 ms for a window manager to answer (for nothing when there is none):
// without a window manager the window is simply borderless at the desktop's
// size and place; with one, full screen is asked as the window's state
// before it shows.
// Windowed is a resizable window of the stage's size, or, where that and
// the window manager's frame do not fit in the usable area of the screen
// (less panels and docks), the largest of the stage's shape that does;
// leaving full screen comes back to that size.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tally::host {

class X11SharedPut;

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The size of a window of the stage's shape in `room`: the stage's own
// where it fits, else the largest that does (at least 1 x 1).
WindowSize windowedSize(WindowSize stage, WindowSize room);

class SdlWindow {
public:
    // How pictures reach the window.
    enum class Path { SharedPut, WindowPixels, ConvertedCopy, Texture };

    // Throws std::runtime_error with SDL's message when the window cannot be
    // made. SDL's video subsystem must be up.
    SdlWindow(const std::string& title, WindowSize stageSize, bool fullScreen);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void setFullScreen(bool on);
    // The window's icon from a PNG file's bytes; nothing changes when they
    // are empty or no PNG.
    void setIcon(std::string_view png);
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
    // The window was exposed: by then a window manager has framed it.
    void exposed();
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
    bool makeSharedCanvas(WindowSize size);
    void putRects(const SDL_Rect* rects, int count);
    void placeWithoutWindowManager(bool on);

    // How full screen is reached: SDL's own way; on an X server without a
    // window manager, a borderless window at the desktop's size and place;
    // with one, the window manager asked directly (SDL would wait up to
    // 100 ms after each request to see whether the window changed).
    enum class FullScreenWay { Sdl, Plain, WindowManager };
    FullScreenWay chooseWay();
    void askWindowManager(bool on, bool mapped);
    // The windowed size for the usable area of the display the window is
    // on, less the frame it has (or had last).
    WindowSize fittingSize();
    // Makes a shown, windowed window fit its screen, centred there, when it
    // does not.
    void fitScreen();

    SDL_Window* window_ = nullptr;
    // The window's surface (owned by SDL) as it was when the canvas was made.
    SDL_Surface* windowSurface_ = nullptr;
    void* windowPixels_ = nullptr;
    // ConvertedCopy: the canvas's pixels seen as an SDL surface.
    SDL_Surface* canvasView_ = nullptr;
    // SharedPut path; refused once, SDL's window surface is used for good.
    std::unique_ptr<X11SharedPut> shared_;
    bool sharedRefused_ = false;
    // Texture path.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;

    cairo_surface_t* surface_ = nullptr;
    WindowSize canvasSize_;
    WindowSize stageSize_;
    WindowSize windowedSize_;               // what leaving full screen comes back to
    int frameWidth_ = 0, frameHeight_ = 0;  // the window manager's frame around the window
    // A windowed window is fitted to its screen with its frame once a
    // window manager has framed it: at its first expose after it opened, at
    // the next resize after full screen was left (the window manager puts
    // the window back then).
    bool fitAtExpose_ = false;
    bool fitAtResize_ = false;
    Path path_ = Path::WindowPixels;
    std::uint64_t generation_ = 0;
    bool fullScreen_ = false;
    FullScreenWay way_ = FullScreenWay::Sdl;
    bool wayChosen_ = false;
    bool shown_ = false;
};

}  // namespace tally::host
