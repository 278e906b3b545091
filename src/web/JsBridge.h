// The calls from the program into the page's script (web/host.js), which
// owns the canvas, the audio context, the pointer and the fetches. Every
// function forwards to `Module.web`; nothing here keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tally::web::js {

// --- drawing on the canvas (device pixels) ---
// Starts a frame: clips to the given boxes (x0, y0, x1, y1 each; none:
// the whole canvas), paints the black bars and the white stage inside
// `view`, and clips the art to it.
void beginFrame(const double* boxes, int boxCount, double vx, double vy, double vw, double vh);
void endFrame();
void setTransform(double a, double b, double c, double d, double e, double f);
// A path of a content shape, built once (segments of 7 numbers: kind, then
// three points).
bool hasPath(int id);
void definePath(int id, const double* segments, int count);
void forgetPath(int id);
void paintSolid(std::uint32_t rgb, double alpha);
// Gradient stops are (offset, rgb, alpha) triples.
void paintGradient(bool radial, double x0, double y0, double x1, double y1, double r, const double* stops,
                   int stopCount, double opacity);
void fillPath(int id, bool evenOdd);
void strokePath(int id, double width, int cap, int join, double miterLimit);
// Drawing nodes' strokes: a polyline in the present transform.
void strokeLines(const double* points, int pointCount, double width, std::uint32_t rgb, double alpha);
// An image from PNG bytes, decoded by the browser once (by `key`); until
// it is ready nothing is drawn and the host is told when it is.
void drawImage(const std::string& key, const std::uint8_t* png, std::size_t size, double width, double height,
               double alpha);
void fillText(const std::string& text, const std::string& font, double x, double y, std::uint32_t rgb,
              double alpha);
// A layer for a group: everything drawn until popGroup lands in it, then
// it is painted with the alpha, colour transform (8 numbers, null: none)
// and glows (color, alpha, blurX, blurY, strength each).
void pushGroup(double x0, double y0, double x1, double y1);
void popGroup(double alpha, const double* tint, const double* glows, int glowCount);

// --- text metrics ---
struct TextMetrics {
    double width = 0;                // advance
    double left = 0, right = 0;      // ink, from the pen position
    double ascent = 0, descent = 0;  // ink, above and below the baseline
    double fontAscent = 0, fontDescent = 0;
};
TextMetrics measureText(const std::string& text, const std::string& font);

// --- sound (Web Audio) ---
void playSound(int channel, const std::string& path, const std::uint8_t* mp3, std::size_t size);
void stopSound(int channel);

// --- modules ---
// Fetches a module file (a path under the program's /content) and answers
// through the program's tally_module_fetched(request, ...), later.
void fetchModule(int request, const std::string& path);

// --- the page ---
void setHandCursor(bool hand);
void setFullScreen(bool on);
bool fullScreen();
// The closing screen: the page cannot close itself.
void showClosed();
void debugLog(const std::string& line);
// A PNG data URL of the canvas's stage area at `width` x `height`, stored
// under `name` in window.tally.screenshots.
// Gives the canvas that pixel size (automation draws at the stage's size).
void resizeCanvas(int width, int height);
void storeScreenshot(const std::string& name, double vx, double vy, double vw, double vh, int width,
                     int height);

}  // namespace tally::web::js
