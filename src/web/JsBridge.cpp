/*
 * Carries drawing, text measuring, sound, page and module calls from C++ into the page's script.
 * The wrappers in the js namespace turn strings into C pointers and bools into ints, then call the
 * EM_JS functions, whose bodies are JavaScript. Arrays cross as byte addresses in the program's
 * memory: an address shifted right by 3 is the index of a double in HEAPF64, so the arrays must be
 * 8-byte aligned. Most results come back at once, but a module's bytes arrive later through
 * tally_module_fetched.
 */
#include "web/JsBridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, tally_js_begin_frame, (const double* boxes, int count, double vx, double vy, double vw, double vh), {
    Module.web.gfx.beginFrame(HEAPF64.subarray(boxes >> 3, (boxes >> 3) + count * 4), vx, vy, vw, vh);
});
EM_JS(void, tally_js_end_frame, (), { Module.web.gfx.endFrame(); });
EM_JS(void, tally_js_set_transform, (double a, double b, double c, double d, double e, double f), {
    Module.web.gfx.setTransform(a, b, c, d, e, f);
});
EM_JS(int, tally_js_has_path, (int id), { return Module.web.gfx.hasPath(id) ? 1 : 0; });
// `count` is in segments, not doubles: two segments at byte address 4096 are the 14 doubles from
// index 512 up to 526.
EM_JS(void, tally_js_define_path, (int id, const double* segs, int count), {
    Module.web.gfx.definePath(id, HEAPF64.subarray(segs >> 3, (segs >> 3) + count * 7));
});
EM_JS(void, tally_js_forget_path, (int id), { Module.web.gfx.forgetPath(id); });
EM_JS(void, tally_js_paint_solid, (unsigned rgb, double alpha), { Module.web.gfx.paintSolid(rgb, alpha); });
// Three doubles for each stop, so `count` = 2 gives the page a view of six numbers.
EM_JS(void, tally_js_paint_gradient, (int radial, double x0, double y0, double x1, double y1, double r,
                                      const double* stops, int count, double opacity), {
    Module.web.gfx.paintGradient(radial, x0, y0, x1, y1, r,
                                 HEAPF64.subarray(stops >> 3, (stops >> 3) + count * 3), opacity);
});
EM_JS(void, tally_js_fill_path, (int id, int evenOdd), { Module.web.gfx.fillPath(id, evenOdd); });
EM_JS(void, tally_js_stroke_path, (int id, double width, int cap, int join, double miter), {
    Module.web.gfx.strokePath(id, width, cap, join, miter);
});
// `count` is in points of two doubles each: a line through 3 points is read as 6 numbers.
EM_JS(void, tally_js_stroke_lines, (const double* pts, int count, double width, unsigned rgb, double alpha), {
    Module.web.gfx.strokeLines(HEAPF64.subarray(pts >> 3, (pts >> 3) + count * 2), width, rgb, alpha);
});
// HEAPU8 is indexed by bytes, so the address needs no shift. The subarray is a view and not a
// copy: it shows whatever the program's memory holds at that moment, so work that goes on after
// the call cannot rely on it.
EM_JS(void, tally_js_draw_image, (const char* key, const unsigned char* png, int size, double w, double h,
                                  double alpha), {
    Module.web.gfx.drawImage(UTF8ToString(key), HEAPU8.subarray(png, png + size), w, h, alpha);
});
EM_JS(void, tally_js_fill_text, (const char* text, const char* font, double x, double y, unsigned rgb,
                                 double alpha), {
    Module.web.gfx.fillText(UTF8ToString(text), UTF8ToString(font), x, y, rgb, alpha);
});
EM_JS(void, tally_js_push_group, (double x0, double y0, double x1, double y1), {
    Module.web.gfx.pushGroup(x0, y0, x1, y1);
});
// A null `tint` arrives as 0 and is passed on as JavaScript null; otherwise exactly 8 doubles are
// read. Glows take five doubles each, and a `count` of 0 gives an empty view rather than null.
EM_JS(void, tally_js_pop_group, (double alpha, const double* tint, const double* glows, int count), {
    Module.web.gfx.popGroup(alpha, tint ? HEAPF64.subarray(tint >> 3, (tint >> 3) + 8) : null,
                            HEAPF64.subarray(glows >> 3, (glows >> 3) + count * 5));
});
// Here the data flows the other way: the page returns an array of numbers, which is copied to
// `out`. It may hold at most seven, the room measureText gives it; more would overwrite the
// caller's stack.
EM_JS(void, tally_js_measure_text, (const char* text, const char* font, double* out), {
    const m = Module.web.measureText(UTF8ToString(text), UTF8ToString(font));
    HEAPF64.set(m, out >> 3);
});
// slice copies the bytes, unlike the subarray views of the drawing calls, so the page can keep
// them while the program reuses its memory. With a size of 0 the page gets null and has only the
// path to go by.
EM_JS(void, tally_js_play_sound, (int channel, const char* path, const unsigned char* mp3, int size), {
    Module.web.sound.play(channel, UTF8ToString(path), size > 0 ? HEAPU8.slice(mp3, mp3 + size) : null);
});
EM_JS(void, tally_js_stop_sound, (int channel), { Module.web.sound.stop(channel); });
EM_JS(void, tally_js_set_hand_cursor, (int hand), { Module.web.setHandCursor(!!hand); });
EM_JS(void, tally_js_set_full_screen, (int on), { Module.web.setFullScreen(!!on); });
EM_JS(int, tally_js_full_screen, (), { return Module.web.fullScreen() ? 1 : 0; });
EM_JS(void, tally_js_show_closed, (), { Module.web.showClosed(); });
EM_JS(void, tally_js_debug_log, (const char* line), { Module.web.debugLog(UTF8ToString(line)); });
EM_JS(void, tally_js_store_screenshot, (const char* name, double vx, double vy, double vw, double vh, int w,
                                        int h), {
    Module.web.storeScreenshot(UTF8ToString(name), vx, vy, vw, vh, w, h);
});
EM_JS(void, tally_js_resize_canvas, (int w, int h), { Module.web.resizeCanvas(w, h); });
// The bytes are copied into the program's memory for the call and freed after it.
EM_JS(void, tally_js_fetch_module, (int request, const char* path), {
    Module.web.fetchModule(UTF8ToString(path)).then((bytes) => {
        const at = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, at);
        try {
            // The buffer is freed as soon as this returns, even by a throw, so the receiver must
            // copy what it keeps. Allocating at least one byte gives an empty file a non-null
            // address, which tells it from a failure, sent with address 0. The failure handler is
            // the second argument of the same then, so an exception thrown here does not send a
            // second answer.
            Module._tally_module_fetched(request, at, bytes.length, 0);
        } finally {
            _free(at);
        }
    }, (e) => {
        Module.ccall('tally_module_fetched', null, ['number', 'number', 'number', 'string'],
                     [request, 0, 0, String((e && e.message) || e)]);
    });
});
// clang-format on

namespace tally::web::js {

void beginFrame(const double* boxes, int boxCount, double vx, double vy, double vw, double vh) {
    tally_js_begin_frame(boxes, boxCount, vx, vy, vw, vh);
}
void endFrame() {
    tally_js_end_frame();
}
void setTransform(double a, double b, double c, double d, double e, double f) {
    tally_js_set_transform(a, b, c, d, e, f);
}
bool hasPath(int id) {
    return tally_js_has_path(id) != 0;
}
void definePath(int id, const double* segments, int count) {
    tally_js_define_path(id, segments, count);
}
void forgetPath(int id) {
    tally_js_forget_path(id);
}
void paintSolid(std::uint32_t rgb, double alpha) {
    tally_js_paint_solid(rgb, alpha);
}
void paintGradient(bool radial, double x0, double y0, double x1, double y1, double r, const double* stops,
                   int stopCount, double opacity) {
    tally_js_paint_gradient(radial ? 1 : 0, x0, y0, x1, y1, r, stops, stopCount, opacity);
}
void fillPath(int id, bool evenOdd) {
    tally_js_fill_path(id, evenOdd ? 1 : 0);
}
void strokePath(int id, double width, int cap, int join, double miterLimit) {
    tally_js_stroke_path(id, width, cap, join, miterLimit);
}
void strokeLines(const double* points, int pointCount, double width, std::uint32_t rgb, double alpha) {
    tally_js_stroke_lines(points, pointCount, width, rgb, alpha);
}
// The size crosses as an int and so must fit in one.
void drawImage(const std::string& key, const std::uint8_t* png, std::size_t size, double width, double height,
               double alpha) {
    tally_js_draw_image(key.c_str(), png, int(size), width, height, alpha);
}
// UTF8ToString stops at the first zero byte, so a text that contains one is drawn only up to it.
void fillText(const std::string& text, const std::string& font, double x, double y, std::uint32_t rgb,
              double alpha) {
    tally_js_fill_text(text.c_str(), font.c_str(), x, y, rgb, alpha);
}
void pushGroup(double x0, double y0, double x1, double y1) {
    tally_js_push_group(x0, y0, x1, y1);
}
void popGroup(double alpha, const double* tint, const double* glows, int glowCount) {
    tally_js_pop_group(alpha, tint, glows, glowCount);
}
TextMetrics measureText(const std::string& text, const std::string& font) {
    double out[7] = {};
    tally_js_measure_text(text.c_str(), font.c_str(), out);
    // The order is that of TextMetrics' fields: width, left, right, ascent, descent, fontAscent,
    // fontDescent. The page must fill the array in the same order; a shorter answer leaves zeros
    // at the end.
    return {out[0], out[1], out[2], out[3], out[4], out[5], out[6]};
}
void playSound(int channel, const std::string& path, const std::uint8_t* mp3, std::size_t size) {
    tally_js_play_sound(channel, path.c_str(), mp3, int(size));
}
void stopSound(int channel) {
    tally_js_stop_sound(channel);
}
// Returns before the answer exists. The path is turned into a JavaScript string during the call,
// so the caller's string need not outlive it.
void fetchModule(int request, const std::string& path) {
    tally_js_fetch_module(request, path.c_str());
}
void setHandCursor(bool hand) {
    tally_js_set_hand_cursor(hand ? 1 : 0);
}
void setFullScreen(bool on) {
    tally_js_set_full_screen(on ? 1 : 0);
}
bool fullScreen() {
    return tally_js_full_screen() != 0;
}
void showClosed() {
    tally_js_show_closed();
}
void debugLog(const std::string& line) {
    tally_js_debug_log(line.c_str());
}
void resizeCanvas(int width, int height) {
    tally_js_resize_canvas(width, height);
}
void storeScreenshot(const std::string& name, double vx, double vy, double vw, double vh, int width,
                     int height) {
    tally_js_store_screenshot(name.c_str(), vx, vy, vw, vh, width, height);
}

}  // namespace tally::web::js
