// Fixture for tests of a lesson's activities as the content builder made
// them (build/content/Volume6/lessionN/): each module is started by the
// shared service as the lesson menu starts it, then driven by clicks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Codes/Registry.h"
#include "Codes/activities/Controller.h"
#include "engine/EngineTestKit.h"
#include "module/Instantiate.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"

namespace tally::enginetest {

// One row of the course map (content/course/map.tsv) for a kind of module.
struct MappedModule {
    int lesson = 0;
    std::string variant;
};

// The map's rows for `kind` ("game2"), in the map's order.
inline std::vector<MappedModule> mappedModules(const std::string& kind) {
    std::ifstream in(std::string(TALLY_SOURCE_DIR) + "/content/course/map.tsv");
    std::vector<MappedModule> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        MappedModule m;
        std::string module;
        if (words >> m.lesson >> module >> m.variant && module == kind) out.push_back(m);
    }
    return out;
}

// Builds module roots as their files describe them, without starting their
// controllers (nothing is on a stage); the instantiators live as long as it.
class ModuleRoots {
public:
    explicit ModuleRoots(const module::ClassRegistry& registry) : registry_(registry) {}
    // Null, with a test failure, for a file that cannot be read.
    stage::ClipPtr root(const std::filesystem::path& file) {
        auto read = module::readModuleFile(file);
        if (!read.ok()) {
            ADD_FAILURE() << file << ": " << read.error;
            return nullptr;
        }
        made_.push_back(std::make_unique<module::ModuleInstantiator>(read.data, registry_, nullptr,
                                                                     file.filename().string()));
        return made_.back()->instantiateRoot();
    }

private:
    const module::ClassRegistry& registry_;
    std::vector<std::unique_ptr<module::ModuleInstantiator>> made_;
};

class BuiltLessonTest : public EngineTest {
protected:
    // `lesson` is the lesson folder, `probe` a module that must have been built.
    void startLesson(const std::string& lesson, const std::string& probe) {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(TALLY_BINARY_DIR) / "content";
        ASSERT_TRUE(fs::exists(root / lesson / (probe + ".tmod")))
            << "no built content in " << root << " (build the `content` target)";
        Codes::registerClasses(registry);
        auto& env = module::ModuleEnvironment::current();
        env.contentRoot = root;
        env.registry = &registry;
        common.contentDir = "Volume6/";
        common.mainDir = lesson;
        lessonDir_ = lesson;
    }

    // Loads the module into the stage and returns its started controller.
    Codes::Controller& start(const std::string& name) {
        loader = common.LoadSwf(lessonDir_ + name + ".tmod", &stage, [](const stage::ClipPtr&) {});
        stage.tick();
        activity = std::dynamic_pointer_cast<Codes::Controller>(loader->content());
        if (!activity) throw std::runtime_error(name + " did not start");
        EXPECT_TRUE(activity->started());
        return *activity;
    }
    stage::Clip& clipNamed(const std::string& name) {
        auto c = std::dynamic_pointer_cast<stage::Clip>(activity->childByName(name));
        if (!c) throw std::runtime_error("no clip " + name);
        return *c;
    }
    void click(const std::string& name) { dispatchClick(clipNamed(name)); }

    module::ClassRegistry registry;
    std::shared_ptr<module::Loader> loader;
    std::shared_ptr<Codes::Controller> activity;

private:
    std::string lessonDir_;
};

}  // namespace tally::enginetest
