#include "host/SdlHost.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/QuitSignals.h"
#include "host/SdlInput.h"
#include "media/Letterbox.h"
#include "media/Renderer.h"
#include "media/TextLayout.h"
#include "stage/Services.h"

namespace tally::host {
namespace {

// What the desktop learns of the program before its window opens: the
// window's class and application id, and that the screen saver may come on
// (SDL keeps it off unless told; a school PC left on the course must still
// blank and lock).
void introduceToDesktop(const std::string& windowClass) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL 2 reads the class from the environment; a value of the person's
    // own stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Tally");
}

// SDL's video and events for the host's lifetime; sound opens its own part.
void initVideo() {
    // Our own handlers catch SIGINT and SIGTERM (QuitSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches arrive as mouse events; mouse events never come back as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A full-screen window stays when the focus goes to another window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Cairo draws every pixel on the CPU; the window only needs them put on
    // the screen. Cairo draws into the window's own surface (SdlWindow), and
    // where a system offers no such surface, the software renderer copies
    // the pixels without loading a GL driver, which on machines without a
    // GPU driver (a software GL) costs about 90 MB and 100 ms at start. A
    // GL-backed window surface would copy each frame whole, so it is not
    // asked for. The environment (SDL_RENDER_DRIVER,
    // SDL_FRAMEBUFFER_ACCELERATION) can still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        throw std::runtime_error("no display found (neither DISPLAY nor WAYLAND_DISPLAY names one)");
    // The course takes no typed text, so X11's input method needs no table
    // of compose sequences: an empty one spares reading the locale's file
    // (thousands of lines) at every start. Only for SDL's start; a value of
    // the person's own stays.
    const bool emptyCompose = !set("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 1) == 0;
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (emptyCompose) unsetenv("XCOMPOSEFILE");
    if (started != 0) throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
    // Nor text input events: SDL starts them by default.
    SDL_StopTextInput();
    // With no display SDL falls back to a driver that shows nothing; unless
    // someone chose such a driver on purpose (SDL_VIDEODRIVER), there is no
    // one to see the course, so say so instead of running on unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !set("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display found (neither DISPLAY nor WAYLAND_DISPLAY names one)");
    }
}

const char* pathName(SdlWindow::Path path) {
    switch (path) {
        case SdlWindow::Path::SharedPut:
            return "through X shared memory, without a round trip";
        case SdlWindow::Path::WindowPixels:
            return "as the window's own surface";
        case SdlWindow::Path::ConvertedCopy:
            return "converted into the window's surface";
        case SdlWindow::Path::Texture:
            return "through a texture";
    }
    return "";
}

}  // namespace

SdlHost::SdlHost(stage::Stage& stage, SdlHostOptions options) : stage_(stage), options_(std::move(options)) {
    introduceToDesktop(options_.windowClass);
    initVideo();
    signals_ = std::make_unique<QuitSignals>();
    try {
        const WindowSize stageSize{int(std::lround(stage.width())), int(std::lround(stage.height()))};
        window_ = std::make_unique<SdlWindow>(options_.title, stageSize, !options_.windowed);
        window_->setIcon(options_.iconPng);
    } catch (...) {
        signals_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    renderer_ = std::make_unique<media::Renderer>();
    cursor_ = std::make_unique<SdlCursor>();
    clock_ = FrameClock(now());
    stage_.setAppHost(this);
}

SdlHost::~SdlHost() {
    if (stage_.appHost() == this) stage_.setAppHost(nullptr);
    renderer_.reset();
    cursor_.reset();
    window_.reset();
    signals_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::setFullScreen(bool on) {
    if (options_.windowed) return;
    window_->setFullScreen(on);
    resized_ = true;
}

bool SdlHost::fullScreen() const {
    return window_->fullScreen();
}

double SdlHost::now() const {
    return options_.clock ? options_.clock() : double(SDL_GetTicks64());
}

int SdlHost::run() {
    while (step()) {
    }
    return 0;
}

std::optional<double> SdlHost::idleWaitMs() const {
    if (frameOwed_ || resized_ || !window_->hasPicture() || stage_.needsRedraw()) return std::nullopt;
    const std::optional<double> work = stage_.msUntilWork();
    if (work && *work <= 0) return std::nullopt;
    const double t = now(), fps = stage_.frameRate();
    double wait = kMaxIdleWaitMs;
    if (work) {
        // The stage's clock stands at its last frame, one period before the
        // next frame of the grid; a timer runs in the first frame at or
        // after its time.
        const double lastFrame = clock_.nextDueMs() - FrameClock::periodMs(fps);
        wait = std::min(wait, clock_.msUntilFrameAt(t, lastFrame + *work, fps));
    }
    if (renderer_->backdropTiles() > 0)
        wait = std::min(wait, std::max(0.0, lastDrawMs_ + kKeepForDragsMs - t));
    if (nextWake_)
        if (const std::optional<double> outside = nextWake_())
            wait = std::min(wait, clock_.msUntilFrameAt(t, t + std::max(0.0, *outside), fps));
    return wait;
}

void SdlHost::skipSleptFrames(bool wokenByEvent) {
    const double fps = stage_.frameRate();
    std::uint64_t due = clock_.dueFrames(now(), fps);
    // An event comes after the frames that fell due before it, as in a loop
    // that ran them; a wake for a frame runs that frame, the last one due.
    if (!wokenByEvent && due > 0) --due;
    clock_.skip(stage_.skipIdle(due), fps);
}

bool SdlHost::step(double maxWaitMs) {
    const std::optional<double> idle = idleWaitMs();
    if (idle && onSettled_ && draws_ > 0 && !stage_.msUntilWork()) std::exchange(onSettled_, nullptr)();
    SDL_Event event;
    bool woken = false;
    if (idle) {
        if (renderer_->coversSeen() != coversSeen_) releaseAfterScreenChange();
        // Nothing runs: sleep until input, or the next frame with work.
        const double wait = std::clamp(std::min(*idle, maxWaitMs), 0.0, kMaxIdleWaitMs);
        woken = SDL_WaitEventTimeout(&event, int(std::ceil(wait))) != 0;
        if (renderer_->backdropTiles() > 0 && now() - lastDrawMs_ >= kKeepForDragsMs)
            renderer_->releaseKept();
        // The stage's clock catches up before input is handled, so timers
        // that handlers start count from the present.
        skipSleptFrames(woken);
        if (woken) handle(event);
    } else {
        // Frames run: input waits for the next frame, which is when it would
        // show anyway, so the window system is read once a frame rather than
        // woken for every pointer move.
        const double wait = std::clamp(std::min({clock_.msUntilDue(now()), 1000.0, maxWaitMs}), 0.0, 1000.0);
        if (wait > 0) SDL_Delay(Uint32(std::ceil(wait)));
        SDL_PumpEvents();
    }
    // What the window system gave is queued now: take it without asking again
    // (SDL_PollEvent would).
    while (!quitting_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        woken = true;
        handle(event);
    }
    if (woken) frameOwed_ = true;
    if (QuitSignals::received()) quitting_ = true;
    if (quitting_) return false;

    if (beforeFrame_) beforeFrame_();
    const bool ticked = clock_.takeDue(now(), stage_.frameRate());
    if (ticked) {
        frameOwed_ = false;
        stage_.tick();
        ++ticks_;
    }
    if (quitting_) return false;
    cursor_->show(stage_.pointerWantsHand());

    // Changes made by input show with the next frame, so a fast mouse never
    // draws more often than the frame rate.
    if ((ticked && stage_.needsRedraw()) || resized_ || !window_->hasPicture()) {
        draw();
    } else if (exposed_) {
        window_->presentAgain();
    }
    exposed_ = false;
    return !quitting_;
}

void SdlHost::releaseAfterScreenChange() {
    const auto started = std::chrono::steady_clock::now();
    coversSeen_ = renderer_->coversSeen();
    renderer_->releaseCaches();
    media::releaseFontCaches();
    // What the screens before freed lies in the middle of the heap, where
    // the allocator keeps it unless asked.
    malloc_trim(0);
    ++releases_;
    stage::debuglog::write(
        "host: a new screen; let go of what the screens before kept in " +
        std::to_string(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()) +
        " ms");
}

void SdlHost::handle(const SDL_Event& event) {
    const auto input = translateEvent(event);
    if (!input) return;
    using Kind = HostInput::Kind;
    switch (input->kind) {
        case Kind::Quit:
            quitting_ = true;
            break;
        case Kind::Resized:
            window_->sizeChanged();
            resized_ = true;
            break;
        case Kind::Exposed:
            window_->exposed();
            exposed_ = true;
            break;
        case Kind::ToggleFullScreen:
            // Asked at the keyboard, so followed in a windowed run too.
            window_->setFullScreen(!window_->fullScreen());
            resized_ = true;
            break;
        case Kind::PointerMove:
        case Kind::PointerDown:
        case Kind::PointerUp: {
            const stage::Point p = toStage(input->x, input->y);
            if (p != stage_.pointerPosition()) stage_.pointerMove(p);
            if (input->kind == Kind::PointerDown) stage_.pointerDown();
            if (input->kind == Kind::PointerUp) stage_.pointerUp();
            break;
        }
    }
}

stage::Point SdlHost::toStage(double windowX, double windowY) const {
    const WindowSize pixels = window_->pixelSize();
    const WindowSize points = window_->pointSize();
    const double sx = points.width > 0 ? double(pixels.width) / points.width : 1;
    const double sy = points.height > 0 ? double(pixels.height) / points.height : 1;
    const media::Letterbox box(stage_.width(), stage_.height(), pixels.width, pixels.height);
    return box.toStage({windowX * sx, windowY * sy});
}

void SdlHost::draw() {
    cairo_surface_t* canvas = window_->canvas();
    // New window pixels hold nothing yet: the renderer draws them all.
    if (window_->canvasGeneration() != canvasGeneration_) {
        canvasGeneration_ = window_->canvasGeneration();
        renderer_->invalidate();
        stage::debuglog::write(
            "host: window pixels " + std::to_string(cairo_image_surface_get_width(canvas)) + "x" +
            std::to_string(cairo_image_surface_get_height(canvas)) + ", put " + pathName(window_->path()));
    }
    const bool whole = resized_ || !window_->hasPicture();
    const std::vector<media::PixelBox>& drawn = renderer_->render(stage_, canvas);
    stage_.clearRedraw();
    resized_ = false;
    if (drawn.empty() && !whole) return;
    std::vector<SDL_Rect> changed;
    const int w = cairo_image_surface_get_width(canvas), h = cairo_image_surface_get_height(canvas);
    for (const media::PixelBox& box : drawn) {
        const media::PixelBox r = box.rounded();
        const int x0 = std::clamp(int(r.x0), 0, w), y0 = std::clamp(int(r.y0), 0, h);
        const int x1 = std::clamp(int(r.x1), 0, w), y1 = std::clamp(int(r.y1), 0, h);
        if (x1 > x0 && y1 > y0) changed.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    window_->present(whole ? std::vector<SDL_Rect>{} : changed);
    lastDrawMs_ = now();
    if (++draws_ == 1 && onFirstFrame_) onFirstFrame_();
}

}  // namespace tally::host
