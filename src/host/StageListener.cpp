/*
 * Keeps one process-wide listener, empty until set; announcing a stage with none installed does
 * nothing.
 */
#include "host/StageListener.h"

#include <utility>

namespace tally::host {
namespace {
StageListener& listener() {
    static StageListener l;
    return l;
}
}  // namespace

void setStageListener(StageListener l) {
    listener() = std::move(l);
}

void announceStage(stage::Stage* stage) {
    if (listener()) listener()(stage);
}

}  // namespace tally::host
