// The floor under the program's first frame: the program's own window, sound
// and text set-up with nothing to show. It starts the SDL host full screen
// on an empty stage of the course's size (the same window, opened the same
// way), opens the sound mixer and installs the Pango text measurer as
// `tally` does, and writes "first frame after N ms" (from main) to the log
// file given when the first picture (the empty white stage) is shown, as
// `tally --debug-log` does; then it lays out a line of the course font, as
// `tally` does after its first frame, and runs until it is killed. The
// difference to `tally` is what the course adds: reading the start module,
// making its nodes and drawing the cover.
//
//   bench_trivial_window LOG
#include <chrono>
#include <fstream>
#include <iostream>

#include "host/SdlHost.h"
#include "media/SdlSound.h"
#include "media/TextLayout.h"
#include "stage/Services.h"
#include "stage/Stage.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    using namespace tally;
    if (argc < 2) {
        std::cerr << "usage: bench_trivial_window LOG\n";
        return 2;
    }
    const std::string logPath = argv[1];
    media::installTextMeasurer();
    stage::Stage stage(1024, 768, 24);
    host::SdlHost host(stage, {});
    media::SdlSound sound(".");
    stage.setSoundSystem(&sound);
    host.setOnFirstFrame([&] {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - started;
        std::ofstream(logPath, std::ios::app) << "host: first frame after " << ms.count() << " ms\n";
        stage::textMeasurer().measure("Tally 你好 0123456789 +-=", stage::TextStyle{});
    });
    const int code = host.run();
    stage.setSoundSystem(nullptr);
    return code;
}
