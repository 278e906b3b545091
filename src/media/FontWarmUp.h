// Loads fontconfig's configuration and font list on a thread of its own while
// the program starts its window and reads its first module, so the first text
// layout of the first frame does not pay for it. Fontconfig's state is
// process-wide and its initialisation is thread-safe; Pango's font maps are
// per thread, so only fontconfig is warmed here.
#pragma once

#include <thread>

namespace tally::media {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();  // waits for the thread
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    // Waits until fontconfig is ready (at once when it is).
    void wait();

private:
    std::thread thread_;
};

}  // namespace tally::media
