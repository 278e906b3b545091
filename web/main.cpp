// The course in the browser: the functions the page's script (host.js)
// calls. The page puts the started module into the program's file system
// under /content before it starts the course (its header sets the stage);
// every module opened later is fetched when it is opened. Automation runs
// find every module there already, as a native headless run does.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Codes/Registry.h"
#include "automation/HeadlessRun.h"
#include "module/ClassRegistry.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "stage/Runtime.h"
#include "stage/Services.h"
#include "web/JsBridge.h"
#include "web/ModuleFetch.h"
#include "web/TextLayout.h"
#include "web/WebAutomation.h"
#include "web/WebHost.h"

using namespace tally;

namespace {

std::unique_ptr<web::WebHost>& host() {
    static std::unique_ptr<web::WebHost> h;
    return h;
}

// A seed in decimal; "" (or anything else) seeds nothing.
std::optional<std::uint64_t> seedOf(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (*end != '\0' || text[0] == '-') return std::nullopt;
    return std::uint64_t(v);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tally_init() {
    // Everything the program shares (the shared service, the module
    // environment, the class registry, the debug log) lives here for the
    // page's whole life: the page calls in long after main has returned.
    static stage::Runtime runtime;
    static stage::Runtime::Use inUse(runtime);
    Codes::registerClasses(module::ClassRegistry::global());
    auto& env = module::ModuleEnvironment::current();
    env.contentRoot = "/content";
    env.registry = &module::ClassRegistry::global();
    web::installTextMeasurer();
}

// Starts the course at `module` ("" = the start module), with a seed in
// decimal ("": none). The stage takes the module's size and frame rate.
EMSCRIPTEN_KEEPALIVE void tally_start(const char* moduleName, int kiosk, const char* seed) {
    stage::debuglog::setSink([](std::string_view line) { web::js::debugLog(std::string(line)); });
    web::WebStart start{moduleName, kiosk != 0, seedOf(seed)};
    auto& env = module::ModuleEnvironment::current();
    env.baseDir.clear();
    web::installModuleFetch();
    const std::string name = start.module.empty() ? automation::kStartModule : start.module;
    host() = std::make_unique<web::WebHost>(start, module::readModuleFile(env.resolve(name), name));
}

EMSCRIPTEN_KEEPALIVE double tally_stage_width() {
    return host() ? host()->stage().width() : 1024;
}
EMSCRIPTEN_KEEPALIVE double tally_stage_height() {
    return host() ? host()->stage().height() : 768;
}

EMSCRIPTEN_KEEPALIVE void tally_frame(double nowMs, double pixelWidth, double pixelHeight) {
    if (host()) host()->frame(nowMs, pixelWidth, pixelHeight);
}

// kind: 0 move, 1 down, 2 up; at a canvas pixel.
EMSCRIPTEN_KEEPALIVE void tally_pointer(int kind, double x, double y) {
    if (!host()) return;
    using P = web::WebHost::Pointer;
    host()->pointer(kind == 1 ? P::Down : kind == 2 ? P::Up : P::Move, x, y);
}

EMSCRIPTEN_KEEPALIVE void tally_redraw_all() {
    if (host()) host()->redrawAll();
}

EMSCRIPTEN_KEEPALIVE void tally_sound_ended(int channel) {
    if (host()) host()->sound().ended(channel);
}

EMSCRIPTEN_KEEPALIVE void tally_sound_failed(int channel) {
    if (host()) host()->sound().failed(channel);
}

// The page's answer to a module fetch (web::moduleFetched).
EMSCRIPTEN_KEEPALIVE void tally_module_fetched(int request, const unsigned char* bytes, int size,
                                               const char* error) {
    web::moduleFetched(request, bytes, bytes ? std::size_t(size) : 0, error);
}

EMSCRIPTEN_KEEPALIVE int tally_set_sound_lengths(const char* json) {
    return web::setSoundLengths(json) ? 1 : 0;
}

// The output of an automation run; valid until the next run.
EMSCRIPTEN_KEEPALIVE const char* tally_run_script(const char* script, const char* moduleName,
                                                  const char* seed, int kiosk) {
    static std::string out;
    out = web::runAutomation(script, moduleName, seedOf(seed), kiosk != 0);
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int tally_last_exit_code() {
    return web::lastExitCode();
}

}  // extern "C"

int main() {
    return 0;
}
