// The window the SDL host draws in, and the way pictures reach it: a Cairo
// image surface of the window's drawable pixel size (HiDPI screens get their
// real pixels), uploaded to a streaming texture and presented.
//
// Full screen is a borderless desktop-sized window on the primary display
// (display 0): one monitor, at the desktop's resolution, with no mode change.
// Windowed is a resizable window of the stage's size.
#pragma once

#include <SDL.h>
#include <cairo.h>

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
    // Throws std::runtime_error with SDL's message when the window or its
    // renderer cannot be made. SDL's video subsystem must be up.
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

    // A surface of the present pixel size to draw the next picture into
    // (made again when the size changed; its old content is then lost).
    cairo_surface_t* canvas();
    // Uploads the changed parts of the canvas (all of it when `changed` is
    // empty or the texture is new) and shows it.
    void present(const std::vector<SDL_Rect>& changed = {});
    // Shows the last uploaded picture again (after an expose).
    void presentAgain();
    bool hasPicture() const { return uploaded_; }

private:
    void releaseCanvas();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    WindowSize canvasSize_;
    WindowSize stageSize_;
    bool fullScreen_ = false;
    bool uploaded_ = false;
};

}  // namespace tally::host
