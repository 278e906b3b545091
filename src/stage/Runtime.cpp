/*
 * Finds services by linear search over the slots; Use objects must end in reverse order, since
 * each restores the pointer it saved.
 */
#include "stage/Runtime.h"

namespace tally::stage {

namespace {
Runtime* inUse = nullptr;
}  // namespace

Runtime::~Runtime() {
    while (!slots_.empty()) {
        // A slot's destructor may still ask for the others.
        std::shared_ptr<void> last = std::move(slots_.back().value);
        // Popped before the reset, so a slot that the destructor adds through get() goes in a
        // later pass.
        slots_.pop_back();
        last.reset();
    }
}

void* Runtime::find(std::type_index type) const {
    for (const Slot& s : slots_)
        if (s.type == type) return s.value.get();
    return nullptr;
}

Runtime& Runtime::current() {
    static Runtime fallback;
    return inUse ? *inUse : fallback;
}

Runtime::Use::Use(Runtime& runtime) : previous_(inUse) {
    inUse = &runtime;
}

Runtime::Use::~Use() {
    inUse = previous_;
}

}  // namespace tally::stage
