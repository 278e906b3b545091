/*
 * Looks the sink up on each call, so setSink changes only the runtime then in use.
 */
#include "stage/Services.h"

#include <utility>

#include "stage/Runtime.h"

namespace tally::stage::debuglog {
namespace {
std::function<void(std::string_view)>& sink() {
    return Runtime::current().debugSink;
}
}  // namespace

std::function<void(std::string_view)> setSink(std::function<void(std::string_view)> s) {
    return std::exchange(sink(), std::move(s));
}

void write(std::string_view line) {
    // Calling an empty std::function would throw, hence the test.
    if (auto& s = sink()) s(line);
}

}  // namespace tally::stage::debuglog
