// libFuzzer target: the module reader must turn any byte string into a
// module or an error text, without crashing, leaking or undefined behaviour;
// and what it accepts is instantiated on a stage with the course's classes
// and played for a few frames, so the fuzzer reaches what a module expands
// to (nesting, instances, the classes' own look-ups), not only the parser.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "Codes/Registry.h"
#include "Vemora/Common.h"
#include "module/ClassRegistry.h"
#include "module/Instantiate.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace {

using namespace tally;

// No sound device: every sound is asked for and never plays.
class SilentSound : public stage::SoundSystem {
public:
    stage::SoundChannelPtr playFile(const std::string&, const stage::ScopePtr&) override { return nullptr; }
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef&, const stage::ScopePtr&) override {
        return nullptr;
    }
    void stopAll() override {}
};

const module::ClassRegistry& courseClasses() {
    static const module::ClassRegistry registry = [] {
        module::ClassRegistry r;
        Codes::registerClasses(r);
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = module::readModule(std::span(data, size), "fuzz.tmod");
    if (!result.ok()) {
        if (result.error.empty()) __builtin_trap();  // every rejection says why
        return 0;
    }
    static SilentSound sound;
    stage::debuglog::setSink([](std::string_view) {});
    // Other modules the classes load are looked for in a folder that has none.
    module::ModuleEnvironment::current().contentRoot = "/nonexistent-tally-fuzz";
    {
        stage::Stage stage(1024, 768, 24);
        stage.setSoundSystem(&sound);
        Vemora::Common::getInstance().setStage(&stage);
        auto scope = std::make_shared<stage::Scope>("fuzz.tmod");
        module::ModuleInstantiator instantiator(std::move(result.data), courseClasses(), scope, "fuzz.tmod");
        if (auto root = instantiator.instantiateRoot()) {
            stage.addChild(root);
            for (int i = 0; i < 4; ++i) stage.tick();
            scope->close();
            stage.removeChild(root.get());
        }
        Vemora::Common::getInstance().setStage(nullptr);
    }
    return 0;
}
