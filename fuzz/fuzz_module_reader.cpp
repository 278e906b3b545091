// libFuzzer target: the module reader must turn any byte string into a
// module or an error text, without crashing, leaking or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <span>

#include "module/ModuleReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = tally::module::readModule(std::span(data, size), "fuzz.tmod");
    if (!result.ok() && result.error.empty()) __builtin_trap();  // every rejection says why
    return 0;
}
