#include "stage/Services.h"

#include <utility>

namespace tally::stage::debuglog {
namespace {
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

std::function<void(std::string_view)> setSink(std::function<void(std::string_view)> s) {
    return std::exchange(sink(), std::move(s));
}

void write(std::string_view line) {
    if (auto& s = sink()) s(line);
}

}  // namespace tally::stage::debuglog
