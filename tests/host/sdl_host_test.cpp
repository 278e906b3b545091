// The SDL host under SDL's dummy video driver (the test environment sets
// SDL_VIDEODRIVER=dummy), on a clock the tests move by hand.
#include <gtest/gtest.h>

#include <cairo.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "host/QuitSignals.h"
#include "host/SdlHost.h"
#include "media/Renderer.h"
#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace tally::host {
namespace {

class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlHostOptions options;
        options.windowed = true;
        options.clock = [this] { return nowMs; };
        host = std::make_unique<SdlHost>(stage, options);
    }

    // Moves the clock and runs the loop once, without waiting.
    bool stepAt(double ms) {
        nowMs = ms;
        return host->step(0);
    }
    // Runs the loop at the time the next frame is due.
    bool step() { return stepAt(nowMs + 1000.0 / stage.frameRate()); }

    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }

    SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(host->window().sdlWindow());
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(host->window().sdlWindow());
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    double nowMs = 0;
    stage::Stage stage{1024, 768, 24};
    std::unique_ptr<SdlHost> host;
};

TEST_F(SdlHostTest, BecomesTheStagesHostInAWindowOfTheStagesSize) {
    EXPECT_EQ(stage.appHost(), host.get());
    EXPECT_FALSE(host->fullScreen());
    EXPECT_EQ(host->window().pointSize(), (WindowSize{1024, 768}));
    // A windowed run keeps its window when content asks for full screen.
    stage.requestFullScreen(true);
    EXPECT_FALSE(host->fullScreen());
}

TEST_F(SdlHostTest, TicksAtTheStagesFrameRate) {
    for (double t = 0; t < 1000; t += 5) ASSERT_TRUE(stepAt(t));
    EXPECT_EQ(host->frameTicks(), 24u);
    EXPECT_EQ(stage.framesRun(), 24u);

    stage.setFrameRate(12);
    const auto before = host->frameTicks();
    for (double t = 1000; t < 2000; t += 5) ASSERT_TRUE(stepAt(t));
    EXPECT_EQ(host->frameTicks() - before, 12u);
}

// A clip showing a filled square of 100 x 100.
stage::ClipPtr squareClip() {
    stage::VectorPath square;
    square.segments = {{stage::PathSegment::Kind::MoveTo, {{0, 0}}},
                       {stage::PathSegment::Kind::LineTo, {{100, 0}}},
                       {stage::PathSegment::Kind::LineTo, {{100, 100}}},
                       {stage::PathSegment::Kind::LineTo, {{0, 100}}},
                       {stage::PathSegment::Kind::Close, {}}};
    square.fill.kind = stage::Paint::Kind::Solid;
    square.fill.rgb = 0x3366CC;
    auto clip = std::make_shared<stage::Clip>();
    clip->addChild(std::make_shared<stage::ShapeNode>(
        std::make_shared<stage::VectorShape>(std::vector<stage::VectorPath>{square})));
    return clip;
}

TEST_F(SdlHostTest, DrawsOnlyWhenSomethingChanged) {
    auto clip = squareClip();
    stage.addChild(clip);
    stepAt(0);
    EXPECT_EQ(host->drawCount(), 1u);
    for (double t = 0; t < 1000; t += 10) stepAt(t);
    EXPECT_EQ(host->drawCount(), 1u) << "an idle stage is drawn once";

    clip->setX(50);
    stepAt(995);  // the next frame is due at 1000
    EXPECT_EQ(host->drawCount(), 1u) << "a change shows with the next frame";
    stepAt(1000);
    step();
    EXPECT_EQ(host->drawCount(), 2u) << "a change is drawn once";
    // A change that shows nothing new (an empty clip moves) is not presented.
    auto empty = std::make_shared<stage::Clip>();
    stage.addChild(empty);
    step();
    empty->setX(10);
    step();
    EXPECT_EQ(host->drawCount(), 2u);

    // A resized window gets a new picture; an expose shows the last one again.
    SDL_SetWindowSize(host->window().sdlWindow(), 800, 600);
    stepAt(nowMs + 1);
    stepAt(nowMs + 1);
    EXPECT_EQ(host->drawCount(), 3u);
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(expose);
    step();
    EXPECT_EQ(host->drawCount(), 3u);
}

// The art kept under a dragged node stays for the next drag while frames
// are drawn, and is let go once the loop has been idle a while.
TEST_F(SdlHostTest, LetsGoOfTheArtKeptForDragsWhenIdle) {
    for (int i = 0; i < 6; ++i) {
        auto back = squareClip();
        back->setPosition(i * 150, 300);
        stage.addChild(back);
    }
    auto tile = squareClip();
    stage.addChild(tile);
    step();
    stage.pointerMove({50, 50});
    stage.beginDrag(tile);
    for (int i = 1; i <= 10; ++i) {
        stage.pointerMove({50 + 20.0 * i, 50 + 30.0 * i});
        step();
    }
    stage.endDrag();
    step();
    ASSERT_GT(host->renderer().backdropTiles(), 0u);
    const double dropped = nowMs;
    ASSERT_TRUE(host->idleWaitMs());
    EXPECT_LE(*host->idleWaitMs(), SdlHost::kKeepForDragsMs + 1000 / stage.frameRate());
    stepAt(dropped + 1000);
    EXPECT_GT(host->renderer().backdropTiles(), 0u);
    stepAt(dropped + SdlHost::kKeepForDragsMs + 50);
    EXPECT_EQ(host->renderer().backdropTiles(), 0u);
}

// A screen that covers the whole window and shows a caption.
stage::NodePtr screenWithCaption(const std::string& caption) {
    auto screen = squareClip();
    screen->setScaleX(10.24);
    screen->setScaleY(7.68);
    auto words = std::make_shared<stage::TextField>();
    words->setText(caption);
    auto holder = std::make_shared<stage::Container>();
    holder->addChild(screen);
    holder->addChild(words);
    return holder;
}

// Once idle after a screen change, and only then, the host lets go of what
// the screens before kept, the shown screen's layouts too (they are made
// again when next drawn).
TEST_F(SdlHostTest, LetsGoOfWhatTheScreensBeforeKeptOnceIdleAfterAScreenChange) {
    stage.addChild(screenWithCaption("开始"));
    step();
    const auto idleStep = [&] {
        ASSERT_TRUE(host->idleWaitMs());
        stepAt(nowMs + 200);
    };
    idleStep();
    EXPECT_EQ(host->releases(), 1u) << "the first screen";
    EXPECT_EQ(host->renderer().layoutsHeld(), 0u);
    idleStep();
    EXPECT_EQ(host->releases(), 1u) << "nothing changed";

    auto menu = screenWithCaption("第一课");
    stage.addChild(menu);
    step();
    EXPECT_EQ(host->renderer().layoutsHeld(), 1u) << "the menu's caption";
    idleStep();
    EXPECT_EQ(host->releases(), 2u);
    // A change that is no new screen.
    menu->childAt(1)->setX(20);
    step();
    idleStep();
    EXPECT_EQ(host->releases(), 2u);
    EXPECT_EQ(host->renderer().layoutsHeld(), 1u) << "the moved caption, laid out again";
}

// The colour (0xRRGGBB) the window's own pixels show at a pixel.
std::uint32_t windowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

TEST_F(SdlHostTest, DrawsIntoTheWindowsOwnPixelsAndAllOfThemWhenTheyAreNew) {
    SDL_Window* window = host->window().sdlWindow();
    auto clip = squareClip();
    stage.addChild(clip);
    stepAt(0);
    ASSERT_EQ(host->window().path(), SdlWindow::Path::WindowPixels);
    EXPECT_EQ(cairo_image_surface_get_data(host->window().canvas()),
              static_cast<unsigned char*>(SDL_GetWindowSurface(window)->pixels))
        << "one buffer: Cairo draws in the window's pixels";
    EXPECT_EQ(windowPixel(window, 50, 50), 0x3366CCu);

    clip->setX(300);
    step();
    EXPECT_EQ(windowPixel(window, 50, 50), 0xFFFFFFu) << "the old place is drawn again";
    EXPECT_EQ(windowPixel(window, 350, 50), 0x3366CCu);

    // SDL makes the window's pixels again on every size change, even to the
    // same size; the new ones are blank until the whole picture is drawn.
    for (const WindowSize size : {WindowSize{1024, 768}, WindowSize{512, 384}}) {
        SDL_SetWindowSize(window, size.width, size.height);
        step();
        const double scale = size.width / 1024.0;
        EXPECT_EQ(windowPixel(window, int(350 * scale), int(50 * scale)), 0x3366CCu) << size.width;
        EXPECT_EQ(windowPixel(window, size.width - 2, size.height - 2), 0xFFFFFFu) << size.width;
    }
}

TEST_F(SdlHostTest, CallsTheFirstFrameHookOnceAndTheFrameHookEachTime) {
    int first = 0, before = 0;
    host->setOnFirstFrame([&] { ++first; });
    host->setBeforeFrame([&] { ++before; });
    for (double t = 0; t < 200; t += 10) stepAt(t);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(before, 20);
}

TEST_F(SdlHostTest, CallsTheSettledHookOnceWhenNothingIsLeftToDo) {
    int settled = 0;
    host->setOnSettled([&] { ++settled; });
    stage.startTimer(1000, [] {});
    for (double t = 0; t < 800; t += 10) stepAt(t);
    EXPECT_EQ(settled, 0) << "a timer is still to run";
    for (double t = 800; t < 1500; t += 10) stepAt(t);
    EXPECT_EQ(settled, 1);
    stage.startTimer(100, [] {});
    for (double t = 1500; t < 2000; t += 10) stepAt(t);
    EXPECT_EQ(settled, 1) << "once";
}

TEST_F(SdlHostTest, EndsOnQuitRequestsWindowCloseAndSignals) {
    stage.requestQuit();
    EXPECT_FALSE(stepAt(0));
    EXPECT_TRUE(host->quitting());
}

TEST_F(SdlHostTest, EndsWhenTheSystemAsks) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(stepAt(0));

    host.reset();
    SetUp();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(host->window().sdlWindow());
    push(close);
    EXPECT_FALSE(stepAt(0));

    for (int sig : {SIGINT, SIGTERM}) {
        host.reset();
        SetUp();
        ASSERT_TRUE(stepAt(0));
        std::raise(sig);
        EXPECT_FALSE(stepAt(10)) << "signal " << sig;
        QuitSignals::reset();
    }
}

TEST_F(SdlHostTest, MapsThePointerThroughTheLetterbox) {
    // Twice as wide as the stage: the stage is centred with bars of 512 px.
    SDL_SetWindowSize(host->window().sdlWindow(), 2048, 768);
    stepAt(0);
    push(mouse(SDL_MOUSEMOTION, 612, 100));
    stepAt(10);
    EXPECT_EQ(stage.pointerPosition(), (stage::Point{100, 100}));

    // Half the stage's height: scale 0.5, centred horizontally.
    SDL_SetWindowSize(host->window().sdlWindow(), 1024, 384);
    stepAt(20);
    push(mouse(SDL_MOUSEMOTION, 256 + 50, 200));
    stepAt(30);
    EXPECT_EQ(stage.pointerPosition(), (stage::Point{100, 400}));
}

TEST_F(SdlHostTest, TakesTouchesAsTheMouseOnce) {
    auto target = std::make_shared<stage::Clip>();
    stage.addChild(target);
    int downs = 0, clicks = 0;
    stage.listen(stage::events::kPointerDown, [&](stage::Event&) { ++downs; });
    stage.listen(stage::events::kClick, [&](stage::Event&) { ++clicks; });

    SDL_Event fingerDown{};
    fingerDown.type = SDL_FINGERDOWN;
    fingerDown.tfinger.x = 0.5f;
    fingerDown.tfinger.y = 0.5f;
    SDL_Event fingerUp = fingerDown;
    fingerUp.type = SDL_FINGERUP;
    // What SDL sends for one touch: the finger events and their mouse twins.
    push(fingerDown);
    push(mouse(SDL_MOUSEMOTION, 512, 384, SDL_TOUCH_MOUSEID));
    push(mouse(SDL_MOUSEBUTTONDOWN, 512, 384, SDL_TOUCH_MOUSEID));
    stepAt(0);
    EXPECT_TRUE(stage.pointerIsDown());
    push(fingerUp);
    push(mouse(SDL_MOUSEBUTTONUP, 512, 384, SDL_TOUCH_MOUSEID));
    stepAt(10);
    EXPECT_FALSE(stage.pointerIsDown());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stage.pointerPosition(), (stage::Point{512, 384}));
}

}  // namespace
}  // namespace tally::host
