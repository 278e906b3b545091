// The state that the program shares across its layers, held in one object
// that the program owns instead of in statics scattered through the layers:
// the debug-log sink, and one slot per shared service of the layers above
// (the engine's shared service, the module environment, the class
// registry, the finder's observer), each made at its first use.
//
// Code reaches it through `Runtime::current()`: the runtime put in use with
// `Runtime::Use` (the program does so at its start), else a default one.
// Two runtimes are two independent programs in one process: a test can run
// two stages side by side, each with its own services, by switching the
// runtime in use around the work of each.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tally::stage {

class Runtime {
public:
    Runtime() = default;
    // The slots go in the reverse order of their making.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Where debug-log lines go (see debuglog in Services.h); none: nowhere.
    std::function<void(std::string_view)> debugSink;

    // The runtime's one `T`, made (default-constructed) at the first call.
    template <class T>
    T& get() {
        if (void* found = find(typeid(T))) return *static_cast<T*>(found);
        auto made = std::make_shared<T>();
        T& ref = *made;
        slots_.push_back({typeid(T), std::move(made)});
        return ref;
    }
    // Whether the runtime has made its `T` already.
    template <class T>
    bool has() const {
        return find(typeid(T)) != nullptr;
    }

    static Runtime& current();

    // Puts `runtime` in use for the life of this object, then the one in use
    // before it again.
    class Use {
    public:
        explicit Use(Runtime& runtime);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Runtime* previous_;
    };

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    void* find(std::type_index type) const;

    std::vector<Slot> slots_;
};

}  // namespace tally::stage
