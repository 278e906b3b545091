// The native headless host: a headless run (automation/HeadlessRun.h) with
// the media layer's text metrics, MP3 lengths and PNG screenshots.
#pragma once

#include "automation/HeadlessRun.h"
#include "host/Options.h"

namespace tally::host {

using automation::kStartModule;

class HeadlessHost : public automation::HeadlessRun {
public:
    // Starts loading `options.module` (the start module when empty) from
    // `options.contentRoot`; see HeadlessRun.
    HeadlessHost(const Options& options, LineSink out, LineSink debugLog = {});
};

// `tally --headless`: opens the script and the debug log named in the
// options, runs, and gives the exit code (2 when the script or the log
// cannot be opened, with a message on standard error).
int runHeadless(const Options& options);

}  // namespace tally::host
